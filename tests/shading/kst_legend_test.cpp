// kst_legend: the bar's rectangle, the labels read back from CONPACK, the
// fill indices and fill path of each kind of legend: what LABELBAR is given
// and what is in force when it draws.
#include "shading/kst_legend.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "contour/level_label.h"
#include "deck/cards.h"
#include "shading/lbfill.h"
#include "support/recording.h"

namespace {

using kestrel::kst_legend;
using ncarg::recording::LabelBar;
using ncarg::recording::SoftfillState;

constexpr float kVl = 0.1f, kVr = 0.9f, kVb = 0.2f, kVt = 0.8f;

// SOFTFILL as dfnclr leaves it for a line or solid code, and for a dot code.
SoftfillState line_fill(float an, float sp, int ty) {
  return {{{"DO", 0}, {"TY", ty}}, {{"AN", an}, {"SP", sp}}, "", std::nullopt};
}
SoftfillState dot_fill(const std::string& pattern, float an, float sp, int ch) {
  return {{{"DO", 1}, {"TY", 1}, {"CH", ch}}, {{"AN", an}, {"SP", sp}}, pattern, 1};
}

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

  // The one bar the legend drew.
  static LabelBar bar() {
    const auto bars = ncarg::recording::label_bars();
    EXPECT_EQ(bars.size(), 1u);
    return bars.empty() ? LabelBar{} : bars[0];
  }
};

// A bar of each kind: its place and size, the fill index of each box,
// LABELBAR's fill path, the labels, and what is in force when it draws
// (labels of width 2 horizontal, 3 upright; lines of width 2 round boxes
// LABELBAR fills itself; SOFTFILL as the last band's code left it).
struct Legend {
  std::vector<int> codes;
  std::vector<float> levels;
  int aspflg;
  bool lcolor, lpatrn;
};
struct Place {
  int ihov;
  float left, right, bottom, top;
  float wsfb, hsfb;
};
struct Boxes {
  std::vector<int> lfin;
  int iftp;
  std::vector<std::string> llbs;
};
struct InForce {
  float wlb;
  std::optional<float> line_width;
  SoftfillState softfill;
};
struct LegendCase {
  const char* what;
  Legend legend;
  Place place;
  Boxes boxes;
  InForce in_force;
};

TEST_F(KstLegendTest, TheBarOfEachKindOfLegend) {
  const float w = ((kVr - 0.1f) - (kVl - 0.01f)) / 7.0f;  // a box of a bar of 7
  const float h = 0.65f / 7.0f;
  const std::string kDensity5("1111111101010101111111110101010111111111010101011111111101010101");
  const std::string kDensity17 = "1" + std::string(63, '0');
  const std::vector<std::string> thirteen = {"1", "2", "3",  "4",  "5",  "6", "7",
                                             "8", "9", "10", "11", "12", "13"};
  const LegendCase cases[] = {
      // Every band through dfnclr: 136 fills with the background, index 0.
      {"horizontal, four colour bands",
       {{100, 120, 136, 160}, {1.5f, 2.5f, 3.5f}, 0, true, false},
       {0, 0.09f, 0.09f + 4 * w, 0.08f, 0.14f, 1, 0.5f},
       {{2, 22, 0, 62}, 0, {"1.5", "2.5", "3.5"}},
       {2, 2.0f, line_fill(0, 0.0025f, 0)}},
      {"upright, fourteen pattern bands",
       {{0, 1, 5, 17, 22, 28, 48, 65, 200, 220, 250, 256, 290, 340},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
        1,
        false,
        true},
       {1, kVr + 0.01f, kVr + 0.1f, kVb + 0.025f, kVb + 0.675f, 0.4f, 1},
       {{0, 1, 5, 0, 2, 4, 16, 1, 4, 4, 2, 17, 17, 17}, 2, thirteen},
       {3, std::nullopt, dot_fill(kDensity17, 0, 0.0025f, -5)}},
      {"upright, three bands keep the boxes of a bar of seven",
       {{22, 23, 24}, {1, 2}, 1, false, true},
       {1, kVr + 0.01f, kVr + 0.1f, kVb + 0.025f, kVb + 0.025f + 3 * h, 0.4f, 1},
       {{2, 3, 4}, 2, {"1", "2"}},
       {3, std::nullopt, line_fill(47, 0.001f, -1)}},
      // Colour boxes in their table colour (136 black, 38), not through
      // dfnclr; every box then through lbfill.
      {"mixed",
       {{136, 250, 350, 120, 5}, {1, 2, 3, 4}, 0, true, true},
       {0, 0.09f, 0.09f + 5 * w, 0.08f, 0.14f, 1, 0.5f},
       {{38, 2, 102, 22, 5}, 2, {"1", "2", "3", "4"}},
       {2, 2.0f, dot_fill(kDensity5, 0.5f, 0.0025f, -2)}},
  };
  for (const LegendCase& c : cases) {
    SCOPED_TRACE(c.what);
    ncarg::recording::reset();
    ncarg::recording::preset_getset({kVl, kVr, kVb, kVt, 0, 1, 0, 1, 1});
    const Legend& l = c.legend;
    bands(l.codes, l.levels);
    pat = 5;
    kst_legend(fillcb, pat, fillco, l.aspflg, l.lcolor, l.lpatrn);
    EXPECT_EQ(pat, 0);
    const LabelBar b = bar();
    EXPECT_EQ(b.ihov, c.place.ihov);
    EXPECT_NEAR(b.xleb, c.place.left, 1e-6);
    EXPECT_NEAR(b.xreb, c.place.right, 1e-6);
    EXPECT_NEAR(b.ybeb, c.place.bottom, 1e-6);
    EXPECT_NEAR(b.ytib, c.place.top, 1e-6);
    EXPECT_EQ(b.wsfb, c.place.wsfb);
    EXPECT_EQ(b.hsfb, c.place.hsfb);
    EXPECT_EQ(b.nbox, static_cast<int>(l.codes.size()));
    EXPECT_EQ(b.lfin, c.boxes.lfin);
    EXPECT_EQ(b.iftp, c.boxes.iftp);
    EXPECT_EQ(b.llbs, c.boxes.llbs);
    EXPECT_EQ(b.nlbs, static_cast<int>(l.codes.size()) - 1);
    EXPECT_EQ(b.lbab, 1);  // labels below or right of the boxes
    EXPECT_EQ(b.lb_reals, (std::map<std::string, float>{{"WLB", c.in_force.wlb}}));
    EXPECT_EQ(b.line_width, c.in_force.line_width);
    EXPECT_EQ(b.softfill, c.in_force.softfill);
    // PLOTCHAR's complex characters in the library's font for the labels.
    EXPECT_EQ(b.pc_ints, (std::map<std::string, int>{{"CD", 1}, {"FN", 0}}));
  }
}

TEST_F(KstLegendTest, WritesLevelsByTheLegendsNumberRules) {
  bands({250, 251, 252, 253, 254, 255, 260, 261, 262},
        {0.5f, -2.25f, 1000, 0.001f, 0.0005f, 12345, 0.0000001f, -1234.567f});
  kst_legend(fillcb, pat, fillco, 0, false, true);
  EXPECT_EQ(bar().llbs, (std::vector<std::string>{"0.5", "-2.25", "1000", "0.001", "5.0E-04",
                                                  "1.2E+04", "0", "********"}));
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
    kestrel::lbfill(fillcb, pat, fillco, 2, x, y, 5, 4);
    const auto fills = ncarg::recording::softfill_fills();
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].settings.ints.at("CH"), -1);  // 290's dots
    EXPECT_EQ(fills[0].settings.ints.at("TY"), 1);
    EXPECT_EQ(fills[1].settings.ints.at("TY"), -2);  // 28's cross hatch
    EXPECT_EQ(pat, 2);
  }
}

TEST_F(KstLegendTest, NeverReachesPastTheTwentyEightBandsOfTheRecord) {
  bands({}, {});
  fillcb.npats = 40;
  fillcb.ipat.fill(250);
  kst_legend(fillcb, pat, fillco, 0, false, true);
  const LabelBar b = bar();
  EXPECT_EQ(b.nbox, 28);
  EXPECT_EQ(b.lfin.size(), 28u);
  EXPECT_EQ(b.nlbs, 27);
  EXPECT_EQ(b.llbs.size(), 27u);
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
