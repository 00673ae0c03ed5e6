// lbfill: one legend box under its band's settings, counted by pat, with the
// line width saved and restored around the fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording.h"
#include "deck/cards.h"
#include "shading/lbfill.h"

namespace {

using ncarg::recording::SoftfillState;

class LbfillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ncarg::recording::reset();
    fillcb.npats = 2;
    fillcb.ipat[0] = 290;
    fillcb.ipat[1] = 28;
    ncarg::gslwsc(0.75f);  // the width the legend runs under
    ncarg::recording::take();
  }

  // A box as LABELBAR hands it over: five vertices, the last closing it.
  void fill_box(int indx) {
    float x[5] = {0.1f, 0.2f, 0.2f, 0.1f, 0.1f};
    float y[5] = {0.1f, 0.1f, 0.2f, 0.2f, 0.1f};
    kestrel::lbfill(fillcb, pat, fillco, 2, x, y, 5, indx);
  }

  // The records of a fresh run.
  kestrel::Fillcb fillcb;
  int pat = 0;
  kestrel::Fillco fillco;
};

// Band 1 (290) is dots of density 17, band 2 (28) a cross hatch.
TEST_F(LbfillTest, FillsBoxKUnderBandKAndRestoresTheLineWidth) {
  const SoftfillState dots{{{"DO", 1}, {"TY", 1}, {"CH", -1}},
                           {{"AN", 0}, {"SP", 0.0025f}},
                           "1" + std::string(63, '0'),
                           1};
  const SoftfillState hatch{{{"DO", 0}, {"TY", -2}}, {{"AN", 47}, {"SP", 0.001f}}, "", {}};
  fill_box(17);
  EXPECT_EQ(pat, 1);
  fill_box(4);
  EXPECT_EQ(pat, 2);
  // Four vertices (the fifth closes the box), the scratch arrays' sizes,
  // LABELBAR's index, under the band's settings and at width 1.
  const auto fills = ncarg::recording::softfill_fills();
  ASSERT_EQ(fills.size(), 2u);
  for (const auto& f : fills) {
    EXPECT_EQ(f.nra, 4);
    EXPECT_EQ(f.nst, 32);
    EXPECT_EQ(f.nnd, 32);
    EXPECT_EQ(f.line_width, 1.0f);
  }
  EXPECT_EQ(fills[0].ici, 17);
  EXPECT_EQ(fills[0].settings, dots);
  EXPECT_EQ(fills[1].ici, 4);
  // The hatch leaves the dot settings it does not use as the dots left them.
  SoftfillState after_dots = hatch;
  after_dots.ints["CH"] = -1;
  after_dots.pattern = dots.pattern;
  after_dots.clipping = 1;
  EXPECT_EQ(fills[1].settings, after_dots);
  EXPECT_EQ(ncarg::recording::line_width(), 0.75f);
}

TEST_F(LbfillTest, LeavesABoxBeyondTheBandsOrOfAnUnknownCodeUnfilled) {
  fillcb.ipat[0] = 500;
  fill_box(0);
  EXPECT_EQ(pat, 1);
  pat = 28;
  fill_box(0);
  EXPECT_EQ(pat, 29);
  EXPECT_TRUE(ncarg::recording::softfill_fills().empty());
  EXPECT_EQ(ncarg::recording::softfill(), SoftfillState{});
  EXPECT_EQ(ncarg::recording::line_width(), 0.75f);
}

}  // namespace
