// lbfill: one legend box under its band's settings, counted by pat, with the
// line width saved and restored around the fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording.h"
#include "deck/cards.h"
#include "shading/lbfill.h"

namespace {

using ncarg::recording::calls;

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

TEST_F(LbfillTest, FillsBoxKUnderBandKAndRestoresTheLineWidth) {
  fill_box(17);
  EXPECT_EQ(pat, 1);
  const std::vector<std::string> first = {
      "GQLWSC()",
      "GSLWSC(1)",
      "GSCLIP(1)",
      "SFSETP(\"1" + std::string(63, '0') + "\")",
      R"(SFSETI("DO - DOT FILL",1))",
      R"(SFSETR("AN",0))",
      R"(SFSETR("SP",0.0025))",
      R"(SFSETI("TY",1))",
      R"(SFSETI("CH",-1))",
      "SFSGFA(4,32,32,17)",
      "GSLWSC(0.75)"};
  EXPECT_EQ(ncarg::recording::take(), first);
  fill_box(4);
  EXPECT_EQ(pat, 2);
  const std::vector<std::string> second = {
      "GQLWSC()",
      "GSLWSC(1)",
      R"(SFSETI("DO - NO DOT FILL",0))",
      R"(SFSETR("AN",47))",
      R"(SFSETR("SP",0.001))",
      R"(SFSETI("TY",-2))",
      "SFSGFA(4,32,32,4)",
      "GSLWSC(0.75)"};
  EXPECT_EQ(calls(), second);
}

TEST_F(LbfillTest, LeavesABoxBeyondTheBandsOrOfAnUnknownCodeUnfilled) {
  fillcb.ipat[0] = 500;
  fill_box(0);
  pat = 28;
  fill_box(0);
  EXPECT_EQ(pat, 29);
  const std::vector<std::string> expected = {"GQLWSC()", "GSLWSC(1)",
                                             "GSLWSC(0.75)", "GQLWSC()",
                                             "GSLWSC(1)", "GSLWSC(0.75)"};
  EXPECT_EQ(calls(), expected);
}

}  // namespace
