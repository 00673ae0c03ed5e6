// The automatic scale and default interval: amxx, amnx, fscal, cont and
// precon2 over the sections a card with scale 0 can bring.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "contour/scale.h"

namespace kestrel {
namespace {

struct Precon2Case {
  const char* what;
  std::vector<float> section;  // NI = 3 records, NJ = size / 3 points
  float scale, finc, flo, fhi;
};

TEST(Precon2, ChoosesScaleIntervalAndLimits) {
  const Precon2Case cases[] = {
      {"four digits from 1.234 .. 5.679",
       {2.0f, 1.234f, 3.0f, 5.679f, 4.0f, 2.5f}, 1000.0f, 500.0f, 1300.0f,
       5600.0f},
      {"already four digits, negative minimum",
       {-1234.5f, 0.0f, 5678.9f, 10.0f, -3.0f, 100.0f}, 1.0f, 500.0f,
       -1100.0f, 5600.0f},
      {"constant section: FHI below FLO", {7, 7, 7, 7, 7, 7}, 1000.0f, 1.0f,
       7100.0f, 7000.0f},
      {"all zero", {0, 0, 0, 0, 0, 0}, 1.0f, 1.0f, 100.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    float flo = -1, fhi = -1, finc = -1, scale = -1;
    precon2(flo, fhi, finc, scale, c.section.data(), 3,
            static_cast<int>(c.section.size() / 3), 10);
    EXPECT_FLOAT_EQ(scale, c.scale);
    EXPECT_FLOAT_EQ(finc, c.finc);
    EXPECT_EQ(flo, c.flo);
    EXPECT_EQ(fhi, c.fhi);
  }
}

TEST(Precon2, MissingPointsTakeNoPartInTheRange) {
  // A missing point (1.0E38) once set the maximum, and the scale followed it
  // down to about 1e-35.
  const std::vector<float> f = {0.0f, 1.0e38f, 20.0f, 50.0f};
  EXPECT_EQ(amxx(f.data(), 2, 2), 50.0f);
  float flo, fhi, finc, scale;
  precon2(flo, fhi, finc, scale, f.data(), 2, 2, 10);
  EXPECT_FLOAT_EQ(scale, 100.0f);
  EXPECT_EQ(fhi, 5000.0f);
  EXPECT_EQ(flo, 100.0f);
}

TEST(Extremes, ScanTheWholeBlockFromTheFirstValue) {
  const std::vector<float> f = {3.0f, -2.0f, 8.0f, 0.5f, -7.5f, 4.0f};
  EXPECT_EQ(amxx(f.data(), 3, 2), 8.0f);
  EXPECT_EQ(amnx(f.data(), 3, 2), -7.5f);
  EXPECT_EQ(amxx(f.data(), 2, 3), 8.0f);
  EXPECT_EQ(amnx(f.data(), 6, 1), -7.5f);
  // An empty block answers F(1,1).
  EXPECT_EQ(amxx(f.data(), 0, 2), 3.0f);
  EXPECT_EQ(amnx(f.data(), 3, -1), 3.0f);
  // Only the NI x NJ block is looked at.
  EXPECT_EQ(amxx(f.data(), 2, 1), 3.0f);
}

TEST(Extremes, LeaveMissingAndNonFiniteValuesOut) {
  const float inf = INFINITY;
  const std::vector<float> f = {1.0e38f, NAN, -inf, 2.0f, inf, -5.0f};
  EXPECT_EQ(amxx(f.data(), 3, 2), 2.0f);
  EXPECT_EQ(amnx(f.data(), 3, 2), -5.0f);
  // No data value at all: 0.
  EXPECT_EQ(amxx(f.data(), 3, 1), 0.0f);
  EXPECT_EQ(amnx(f.data(), 3, 1), 0.0f);
}

struct FscalCase {
  float amax, amin, scale;
};

TEST(Fscal, BringsTheLargerMagnitudeToFourDigits) {
  const FscalCase cases[] = {
      {5.679f, 1.234f, 1000.0f},
      {5678.9f, -1234.5f, 1.0f},
      {12.0f, -5678.0f, 1.0f},     // the larger magnitude is negative
      {9999.7f, 0.0f, 0.1f},       // rounds to 10000: one power less
      {0.05f, 0.0f, 100000.0f},    // 5000
      {0.1f, -0.01f, 10000.0f},    // 100000 first, then 1000
      {0.0f, 0.0f, 1.0f},
      {7.0f, 7.0f, 1000.0f},
      {123456.0f, 0.0f, 0.01f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amax << " " << c.amin);
    EXPECT_FLOAT_EQ(fscal(c.amax, c.amin), c.scale);
  }
}

TEST(Fscal, StaysFiniteForTinyAndInfiniteFields) {
  // 10^41 is beyond single precision: the scale is held at 1e38.
  const float s = fscal(2.0e-38f, 0.0f);
  EXPECT_TRUE(std::isfinite(s));
  EXPECT_FLOAT_EQ(s, 1.0e38f);
  EXPECT_EQ(fscal(INFINITY, 0.0f), 1.0f);
  EXPECT_EQ(fscal(NAN, NAN), 1.0f);
}

struct ContCase {
  float range;
  int nlev;
  float scale, interval;
};

TEST(Cont, RoundsTheStepToOneTwoFiveOrTen) {
  const ContCase cases[] = {
      {9.0f, 10, 1.0f, 1.0f},        // 0.9 -> 1
      {250.0f, 10, 1.0f, 20.0f},     // 25 -> 20
      {35.0f, 10, 1.0f, 2.0f},       // 3.5 -> 2, not 5
      {0.6f, 10, 1.0f, 0.05f},       // 0.06 -> 0.05
      {4.445f, 10, 1000.0f, 500.0f}, // 0.4445 -> 0.5, scaled
      {6913.4f, 10, 1.0f, 500.0f},   // 691.34 -> 500
      {10.0f, 10, 1.0f, 1.0f},
      {15.0f, 10, 1.0f, 1.0f},       // 1.5 -> 1
      {28.0f, 10, 100.0f, 200.0f},   // 2.8 -> 2
      {0.0f, 10, 1000.0f, 1.0f},     // zero range: 1, not scaled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range << "/" << c.nlev);
    EXPECT_FLOAT_EQ(cont(c.range, c.nlev, c.scale), c.interval);
  }
}

}  // namespace
}  // namespace kestrel
