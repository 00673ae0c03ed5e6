// The label system of a logarithmic axis: which round values number it,
// that each lies at its whole number, and the texts AUTOGRAPH is handed.
#include "contour/log_axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestrel {
namespace {

TEST(LogAxisScale, RoundValuesByTheNumberOfDecades) {
  struct Case {
    const char* what;
    float lo, hi;
    std::vector<float> values;  // with the one beyond each end
  };
  const Case cases[] = {
      {"pressure to 100", 1000, 100, {70, 100, 200, 300, 500, 700, 1000, 2000}},
      {"pressure to 10", 1000, 10, {7, 10, 20, 30, 50, 70, 100, 200, 300, 500, 700, 1000, 2000}},
      {"uneven ends", 950, 150, {100, 200, 300, 500, 700, 1000}},
      {"three decades", 1, 1000, {0.5f, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000}},
      {"five decades", 0.01f, 1000, {0.001f, 0.01f, 0.1f, 1, 10, 100, 1000, 10000}},
      {"small values", 0.2f, 0.05f, {0.03f, 0.05f, 0.07f, 0.1f, 0.2f, 0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LogAxisScale s = log_axis_scale(c.lo, c.hi);
    ASSERT_EQ(s.values.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_NEAR(s.values[i], c.values[i], 1e-5 * c.values[i]) << i;
  }
}

TEST(LogAxisScale, NoScaleWithoutTwoEndsAboveZero) {
  EXPECT_FALSE(log_axis_scale(0, 1000).active());
  EXPECT_FALSE(log_axis_scale(-10, 10).active());
  EXPECT_FALSE(log_axis_scale(500, 500).active());
  EXPECT_FALSE(log_axis_scale(NAN, 10).active());
}

// Each round value at its whole number, the logarithm linear between
// them, the mapping and its inverse agreeing; FUNCTION 0 the identity.
TEST(LogAxisScale, LabelsAtTheirValuesBothWays) {
  const LogAxisScale s = log_axis_scale(1000, 10);
  for (std::size_t i = 0; i < s.values.size(); ++i) {
    EXPECT_NEAR(log_axis_label(s, s.values[i]), static_cast<float>(i + 1), 1e-4);
    EXPECT_NEAR(log_axis_user(s, static_cast<float>(i + 1)), s.values[i], 1e-3 * s.values[i]);
  }
  // 250 lies halfway between 200 and 300 in the logarithm only at sqrt(6e4).
  const float mid = std::sqrt(200.f * 300.f);
  EXPECT_NEAR(log_axis_label(s, mid), log_axis_label(s, 200) + 0.5f, 1e-4);
  for (float v : {10.f, 13.f, 250.f, 999.f, 1000.f})
    EXPECT_NEAR(agutol(s, 0, -1, agutol(s, 1, 1, v)), agutol(s, 1, 1, v), 1e-4) << "identity";
  for (float v : {10.f, 13.f, 250.f, 999.f, 1000.f})
    EXPECT_NEAR(agutol(s, 1, -1, agutol(s, 1, 1, v)), v, 1e-3 * v);
  EXPECT_EQ(agutol(s, 0, 1, 700), 700);
}

TEST(LogAxisScale, AgchnlWritesTheRoundValue) {
  const LogAxisScale s = log_axis_scale(1000, 0.5f);
  struct Case {
    float label;
    const char* text;
  };
  std::vector<Case> cases;
  for (std::size_t i = 0; i < s.values.size(); ++i)
    cases.push_back({static_cast<float>(i + 1) + 1e-4f, nullptr});
  for (const Case& c : cases) {
    char chrm[16];
    std::string before(sizeof chrm, 'x');
    std::copy(before.begin(), before.end(), chrm);
    int ncim = 3, ipxm = 2, ncie = 1;
    agchnl(s, c.label, chrm, sizeof chrm, ncim, ipxm, ncie);
    const std::string want = log_axis_text(s.values[static_cast<std::size_t>(std::lround(c.label) - 1)]);
    EXPECT_EQ(std::string(chrm, static_cast<std::size_t>(ncim)), want);
    EXPECT_EQ(ipxm, 0);
    EXPECT_EQ(ncie, 0);
  }
  EXPECT_EQ(log_axis_text(1000), "1000");
  EXPECT_EQ(log_axis_text(0.5f), "0.5");
  EXPECT_EQ(log_axis_text(0.02f), "0.02");
  EXPECT_EQ(log_axis_text(20000), "20000");
  // No scale: the label is left as AUTOGRAPH made it.
  char chrm[4] = {'1', '0', '0', ' '};
  int ncim = 3, ipxm = 0, ncie = 0;
  agchnl(LogAxisScale{}, 3, chrm, 4, ncim, ipxm, ncie);
  EXPECT_EQ(std::string(chrm, 3), "100");
}

}  // namespace
}  // namespace kestrel
