// kst_legend: the bar's rectangle, the labels read back from CONPACK, the
// fill indices and fill path of each kind of legend, and LABELBAR's call.
#include "shading/kst_legend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording.h"
#include "contour/level_label.h"
#include "deck/cards.h"
#include "shading/lbfill.h"
#include "shading/recorded_call.h"

namespace {

using kestrel::kst_legend;
using ncarg::recording::calls;
using shading_test::calls_named;
using shading_test::RecordedCall;

constexpr float kVl = 0.1f, kVr = 0.9f, kVb = 0.2f, kVt = 0.8f;

class KstLegendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ncarg::recording::reset();
    ncarg::recording::preset_getset({kVl, kVr, kVb, kVt, 0, 1, 0, 1, 1});
  }

  // The records of a fresh run.
  kestrel::Fillcb fillcb;
  int pat = 0;
  kestrel::Fillco fillco;

  // The bands and the contour levels between them, as the fill left them.
  void bands(const std::vector<int>& codes, const std::vector<float>& levels) {
    fillcb.npats = static_cast<int>(codes.size());
    for (size_t k = 0; k < codes.size(); ++k) fillcb.ipat[k] = codes[k];
    for (size_t i = 0; i < levels.size(); ++i) {
      ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", static_cast<int>(i + 1));
      ncarg::cpsetr("CLV - CONTOUR LEVEL VALUES", levels[i]);
    }
    ncarg::recording::take();
  }

  RecordedCall lblbar() {
    const auto c = calls_named(calls(), "LBLBAR");
    EXPECT_EQ(c.size(), 1u);
    return c.empty() ? RecordedCall{} : c[0];
  }

  static void expect_rectangle(const RecordedCall& c, float left, float right,
                               float bottom, float top) {
    EXPECT_NEAR(c.real(1), left, 1e-6);
    EXPECT_NEAR(c.real(2), right, 1e-6);
    EXPECT_NEAR(c.real(3), bottom, 1e-6);
    EXPECT_NEAR(c.real(4), top, 1e-6);
  }
};

TEST_F(KstLegendTest, HorizontalBarOfFourColourBands) {
  bands({100, 120, 136, 160}, {1.5f, 2.5f, 3.5f});
  pat = 5;
  kst_legend(fillcb, pat, fillco, 0, true, false);
  EXPECT_EQ(pat, 0);
  const std::vector<std::string> head = {
      R"(PCSETI("CD",1))",
      R"(PCSETI("FN",0))",
      R"(LBSETR("WLB",2))",
      "GETSET()",
      R"(CPSETI("PAI - PARAMETER ARRAY INDEX",1))",
      R"(CPGETR("CLV - CONTOUR LEVEL VALUES"))",
      R"(CPSETI("PAI - PARAMETER ARRAY INDEX",2))",
      R"(CPGETR("CLV - CONTOUR LEVEL VALUES"))",
      R"(CPSETI("PAI - PARAMETER ARRAY INDEX",3))",
      R"(CPGETR("CLV - CONTOUR LEVEL VALUES"))",
      R"(SFSETI("DO - NO DOT FILL",0))"};
  ASSERT_GE(calls().size(), head.size());
  EXPECT_EQ(std::vector<std::string>(calls().begin(),
                                     calls().begin() + static_cast<long>(head.size())),
            head);
  // Every band through dfnclr; the settings of the last stay for LABELBAR's
  // own solid fill of the boxes.
  EXPECT_EQ(calls_named(calls(), "SFSETI").size(), 8u);
  EXPECT_EQ(calls()[calls().size() - 2], "GSLWSC(2)");
  const RecordedCall c = lblbar();
  EXPECT_EQ(c.args[0], "0");
  const float w = ((kVr - 0.1f) - (kVl - 0.01f)) / 7.0f;  // as in a bar of 7
  expect_rectangle(c, 0.09f, 0.09f + 4 * w, 0.08f, 0.14f);
  const std::vector<std::string> rest(c.args.begin() + 5, c.args.end());
  const std::vector<std::string> expected = {"4", "1", "0.5", R"("[2;22;0;62]")",
                                             "0", R"("[1.5;2.5;3.5]")", "3", "1"};
  EXPECT_EQ(rest, expected);
}

TEST_F(KstLegendTest, UprightBarOfFourteenPatternBands) {
  bands({0, 1, 5, 17, 22, 28, 48, 65, 200, 220, 250, 256, 290, 340},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  kst_legend(fillcb, pat, fillco, 1, false, true);
  EXPECT_TRUE(calls_named(calls(), "GSLWSC").empty());
  const auto lbsetr = calls_named(calls(), "LBSETR");
  ASSERT_EQ(lbsetr.size(), 2u);
  EXPECT_EQ(lbsetr[1].args[1], "3");
  EXPECT_EQ(calls()[calls().size() - 2], R"(LBSETR("WLB",3))");
  const RecordedCall c = lblbar();
  EXPECT_EQ(c.args[0], "1");
  expect_rectangle(c, kVr + 0.01f, kVr + 0.1f, kVb + 0.025f, kVb + 0.675f);
  const std::vector<std::string> rest(c.args.begin() + 5, c.args.end());
  const std::vector<std::string> expected = {
      "14", "0.4", "1", R"("[0;1;5;0;2;4;16;1;4;4;2;17;17;17]")", "2",
      R"("[1;2;3;4;5;6;7;8;9;10;11;12;13]")", "13", "1"};
  EXPECT_EQ(rest, expected);
}

TEST_F(KstLegendTest, UprightBarOfFewBandsKeepsTheBoxesOfABarOfSeven) {
  bands({22, 23, 24}, {1, 2});
  kst_legend(fillcb, pat, fillco, 1, false, true);
  const RecordedCall c = lblbar();
  expect_rectangle(c, kVr + 0.01f, kVr + 0.1f, kVb + 0.025f,
                   kVb + 0.025f + 3 * 0.65f / 7);
}

TEST_F(KstLegendTest, MixedBarShowsColourBoxesInTheirTableColour) {
  bands({136, 250, 350, 120, 5}, {1, 2, 3, 4});
  kst_legend(fillcb, pat, fillco, 0, true, true);
  // Only the pattern bands (250 and 5) go through dfnclr.
  std::vector<std::string> types;
  for (const RecordedCall& t : calls_named(calls(), "SFSETI"))
    if (t.args[0] == R"("TY")") types.push_back(t.args[1]);
  EXPECT_EQ(types, (std::vector<std::string>{"-1", "1"}));
  EXPECT_EQ(calls()[calls().size() - 2], "GSLWSC(2)");
  const RecordedCall c = lblbar();
  EXPECT_EQ(c.args[8], R"("[38;2;102;22;5]")");
  EXPECT_EQ(c.args[9], "2");
}

TEST_F(KstLegendTest, WritesLevelsByTheLegendsNumberRules) {
  bands({250, 251, 252, 253, 254, 255, 260, 261, 262},
        {0.5f, -2.25f, 1000, 0.001f, 0.0005f, 12345, 0.0000001f, -1234.567f});
  kst_legend(fillcb, pat, fillco, 0, false, true);
  EXPECT_EQ(lblbar().args[10],
            R"("[0.5;-2.25;1000;0.001;5.0E-04;1.2E+04;0;********]")");
}

TEST_F(KstLegendTest, EachLegendStartsAgainAtBandOne) {
  bands({290, 28}, {1});
  float x[5] = {0, 1, 1, 0, 0}, y[5] = {0, 0, 1, 1, 0};
  for (int legend = 0; legend < 2; ++legend) {
    SCOPED_TRACE(legend);
    kst_legend(fillcb, pat, fillco, 0, false, true);
    ncarg::recording::take();
    // LABELBAR calls lbfill for each box in order.
    kestrel::lbfill(fillcb, pat, fillco, 2, x, y, 5, 17);
    EXPECT_EQ(calls_named(calls(), "SFSETI").back().args[1], "-1");  // CH of 290
    kestrel::lbfill(fillcb, pat, fillco, 2, x, y, 5, 4);
    EXPECT_EQ(calls_named(calls(), "SFSETI").back().args[1], "-2");  // TY of 28
    EXPECT_EQ(pat, 2);
  }
}

TEST_F(KstLegendTest, NeverReachesPastTheTwentyEightBandsOfTheRecord) {
  bands({}, {});
  fillcb.npats = 40;
  fillcb.ipat.fill(250);
  kst_legend(fillcb, pat, fillco, 0, false, true);
  const RecordedCall c = lblbar();
  EXPECT_EQ(c.args[5], "28");
  EXPECT_EQ(c.args[11], "27");
}

struct LabelCase {
  float v;
  std::string tlbl;  // the 10 characters before trimming
};

TEST(LegendLabel, ChoosesTheFormatByMagnitudeAndDecimals) {
  const LabelCase cases[] = {
      {0.5f, "   0.5    "},     {-0.5f, "  -0.5    "},
      {0.3f, "   0.3    "},     {-2.25f, "  -2.25   "},
      {0.123f, "   0.123  "},   {0.1234f, "   0.123  "},
      {99.99f, "  99.99   "},   {1000, "   1000   "},
      {-7, "     -7   "},      {9999, "   9999   "},
      {10000, "   1.0E+04"},    {0.001f, "   0.001  "},
      {0.0005f, "   5.0E-04"},   {-0.0005f, "  -5.0E-04"},
      {0.000001f, "0         "}, {-0.000001f, "0         "},
      {0.0000011f, "   1.1E-06"}, {-999.999f, "-999.999  "},
      {-1234.567f, "********  "}, {-1234.5f, "******    "},
  };
  for (const LabelCase& c : cases)
    EXPECT_EQ(kestrel::legend_label(c.v), c.tlbl) << c.v;
}

}  // namespace
