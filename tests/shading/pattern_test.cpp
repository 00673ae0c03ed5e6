// pattern: which areas are filled, with which band's code, and the scratch
// sizes handed to SOFTFILL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording.h"
#include "deck/cards.h"
#include "shading/pattern.h"

namespace {

using ncarg::recording::calls;

// One area of the map: its vertex count and its (identifier, group) pairs.
struct Area {
  int ncra;
  std::vector<int> iarea;
  std::vector<int> igrp;
};

class PatternTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ncarg::recording::reset();
    fillcb.npats = 3;
    fillcb.ipat[0] = 120;  // band 1: solid colour 22
    fillcb.ipat[1] = 250;  // band 2: hatch of intensity 2
    fillcb.ipat[2] = 5;    // band 3: dots
    fillcb.ipat[3] = 28;   // the slot after the bands in use
  }

  // Call the hook as ARSCAM does, with every argument by reference.
  void scan(Area a) {
    std::vector<float> x(static_cast<size_t>(std::max(a.ncra, 1)), 0.5f);
    std::vector<float> y(x);
    int ncra = a.ncra;
    int nids = static_cast<int>(a.iarea.size());
    a.iarea.push_back(0);  // keep data() valid when empty
    a.igrp.push_back(0);
    kestrel::pattern(fillcb, fillco, x.data(), y.data(), &ncra, a.iarea.data(), a.igrp.data(),
                     &nids);
  }

  // The records of a fresh run.
  kestrel::Fillcb fillcb;
  kestrel::Fillco fillco;
};

TEST_F(PatternTest, LeavesAreasOfNoBandUnfilled) {
  const Area ignored[] = {
      {3, {1}, {3}},          // a degenerate area of three vertices
      {10, {}, {}},           // no identifiers
      {10, {1, 2}, {1, 2}},   // no contour-group entry
      {10, {-1}, {3}},        // outside the grid
      {10, {0, -1}, {3, 4}},  // no band, outside the viewport
      {10, {1, -1}, {3, 3}},  // the last contour-group entry decides
  };
  for (const Area& a : ignored) scan(a);
  EXPECT_TRUE(calls().empty());
}

// No band edge crosses the grid: CONPACK gives its inside 0 (and 0 in the
// viewport's group), and the band that holds the field's range is taken.
TEST_F(PatternTest, GridWithoutABandEdgeTakesTheBandOfTheField) {
  struct Case {
    int npats;
    float zmn, zmx;
    int ici;  // the fill's colour index: the band's code
  };
  fillcb.clev[0] = -50.f;
  fillcb.clev[1] = 50.f;  // CLEV(3) keeps 3e37
  const Case cases[] = {
      {3, 200.f, 300.f, 5},     // band 3
      {3, -300.f, -200.f, 22},  // band 1
      {3, 7.f, 7.f, 2},         // a constant field, band 2
      {2, 200.f, 300.f, 5},     // above the last level: the next code slot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zmn);
    ncarg::recording::reset();
    fillcb.npats = c.npats;
    ncarg::recording::preset_cp_real("ZMN", c.zmn);
    ncarg::recording::preset_cp_real("ZMX", c.zmx);
    scan({10, {0, 0}, {3, 4}});
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().back(), "SFSGFA(10,30,50," + std::to_string(c.ici) + ")");
  }
}

TEST_F(PatternTest, FillsWithTheCodeOfTheLastContourGroupEntry) {
  scan({10, {2, 1, 4, 1}, {3, 1, 4, 3}});
  const std::vector<std::string> expected = {
      R"(SFSETI("DO - NO DOT FILL",0))", R"(SFSETR("AN",0))",
      R"(SFSETR("SP",0.0025))", R"(SFSETI("TY",0))", "SFSGFA(10,30,50,22)"};
  EXPECT_EQ(calls(), expected);
}

TEST_F(PatternTest, SetsSoftfillBeforeEveryArea) {
  scan({4, {2}, {3}});
  scan({5, {3}, {3}});
  const auto& log = calls();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[3], R"(SFSETI("TY",-1))");
  EXPECT_EQ(log[4], "SFSGFA(4,12,20,2)");
  EXPECT_EQ(log.back(), "SFSGFA(5,15,25,5)");
  EXPECT_EQ(log[log.size() - 2], R"(SFSETI("CH",-2))");
}

TEST_F(PatternTest, CapsTheScratchSizesAtTheScratchArrays) {
  scan({8000, {1}, {3}});
  EXPECT_EQ(calls().back(), "SFSGFA(8000,16384,32768,22)");
  scan({5461, {1}, {3}});  // 3 x 5461 = 16383 still fits
  EXPECT_EQ(calls().back(), "SFSGFA(5461,16383,27305,22)");
  scan({8192, {1}, {3}});  // the largest area the arrays surely serve
  EXPECT_EQ(calls().back(), "SFSGFA(8192,16384,32768,22)");
}

// Above 8192 vertices the fixed arrays may be too small for SOFTFILL, which
// then stops the run: the area gets scratch of its own, 3 and 5 per vertex.
TEST_F(PatternTest, LargerAreasGetScratchOfTheirOwn) {
  scan({8193, {1}, {3}});
  EXPECT_EQ(calls().back(), "SFSGFA(8193,24579,40965,22)");
  scan({100000, {2}, {3}});
  EXPECT_EQ(calls().back(), "SFSGFA(100000,300000,500000,2)");
}

TEST_F(PatternTest, AboveTheLastLevelTakesTheNextCodeSlot) {
  scan({4, {4}, {3}});
  EXPECT_EQ(calls().back(), "SFSGFA(4,12,20,4)");  // code 28: intensity 4
}

TEST_F(PatternTest, AboveTheLastOfTwentyEightBandsIsLeftUnfilled) {
  fillcb.npats = 28;
  fillcb.ipat.fill(120);
  scan({4, {29}, {3}});
  scan({4, {1000}, {3}});
  EXPECT_TRUE(calls().empty());
  scan({4, {28}, {3}});
  EXPECT_EQ(calls().back(), "SFSGFA(4,12,20,22)");
}

TEST_F(PatternTest, LeavesCodesOutsideTheTableUnfilled) {
  fillcb.ipat[0] = 421;
  fillcb.ipat[1] = -1;
  scan({4, {1}, {3}});
  scan({4, {2}, {3}});
  EXPECT_TRUE(calls().empty());
}

}  // namespace
