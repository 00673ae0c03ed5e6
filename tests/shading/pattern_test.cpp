// pattern: which areas are filled, with which band's code, and the scratch
// sizes handed to SOFTFILL.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "support/recording.h"
#include "deck/cards.h"
#include "shading/pattern.h"

namespace {

using ncarg::recording::SoftfillState;

// One SFSGFA: the area's vertex count, the scratch sizes, the colour index.
struct Fill {
  int nra, nst, nnd, ici;
  bool operator==(const Fill&) const = default;
};
void PrintTo(const Fill& f, std::ostream* os) {
  *os << "{" << f.nra << "," << f.nst << "," << f.nnd << "," << f.ici << "}";
}
std::vector<Fill> fills() {
  std::vector<Fill> out;
  for (const auto& f : ncarg::recording::softfill_fills())
    out.push_back({f.nra, f.nst, f.nnd, f.ici});
  return out;
}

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
  EXPECT_TRUE(fills().empty());
  EXPECT_EQ(ncarg::recording::softfill(), SoftfillState{});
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
    EXPECT_EQ(fills(), (std::vector<Fill>{{10, 30, 50, c.ici}}));
  }
}

TEST_F(PatternTest, FillsWithTheCodeOfTheLastContourGroupEntry) {
  scan({10, {2, 1, 4, 1}, {3, 1, 4, 3}});
  const auto done = ncarg::recording::softfill_fills();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].ici, 22);  // band 1's solid colour ...
  const SoftfillState solid{{{"DO", 0}, {"TY", 0}}, {{"AN", 0}, {"SP", 0.0025f}}, "", {}};
  EXPECT_EQ(done[0].settings, solid);  // ... under its settings
}

// Each area is filled under its own band's settings, set before the fill.
TEST_F(PatternTest, SetsSoftfillBeforeEveryArea) {
  scan({4, {2}, {3}});
  scan({5, {3}, {3}});
  const auto done = ncarg::recording::softfill_fills();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].ici, 2);  // band 2: hatch of intensity 2
  EXPECT_EQ(done[0].settings.ints.at("TY"), -1);
  EXPECT_EQ(done[0].settings.ints.at("DO"), 0);
  EXPECT_EQ(done[1].ici, 5);  // band 3: dots, "CH" the code's
  EXPECT_EQ(done[1].settings.ints.at("TY"), 1);
  EXPECT_EQ(done[1].settings.ints.at("DO"), 1);
  EXPECT_EQ(done[1].settings.ints.at("CH"), -2);
  EXPECT_EQ(fills(), (std::vector<Fill>{{4, 12, 20, 2}, {5, 15, 25, 5}}));
}

// The scratch sizes for an area: 3 and 5 per vertex, capped at the fixed
// arrays up to 8192 vertices; above that the fixed arrays may be too small
// for SOFTFILL, which then stops the run, so the area gets scratch of its
// own, 3 and 5 per vertex.
TEST_F(PatternTest, ScratchSizesOfEachArea) {
  const struct {
    const char* what;
    Area area;
    Fill fill;
  } cases[] = {
      {"capped", {8000, {1}, {3}}, {8000, 16384, 32768, 22}},
      {"3 x 5461 = 16383 still fits", {5461, {1}, {3}}, {5461, 16383, 27305, 22}},
      {"the largest area the arrays surely serve", {8192, {1}, {3}}, {8192, 16384, 32768, 22}},
      {"scratch of its own", {8193, {1}, {3}}, {8193, 24579, 40965, 22}},
      {"a large area of its own", {100000, {2}, {3}}, {100000, 300000, 500000, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ncarg::recording::reset();
    scan(c.area);
    EXPECT_EQ(fills(), std::vector<Fill>{c.fill});
  }
}

TEST_F(PatternTest, AboveTheLastLevelTakesTheNextCodeSlot) {
  scan({4, {4}, {3}});
  EXPECT_EQ(fills(), (std::vector<Fill>{{4, 12, 20, 4}}));  // code 28: intensity 4
}

TEST_F(PatternTest, AboveTheLastOfTwentyEightBandsIsLeftUnfilled) {
  fillcb.npats = 28;
  fillcb.ipat.fill(120);
  scan({4, {29}, {3}});
  scan({4, {1000}, {3}});
  EXPECT_TRUE(fills().empty());
  EXPECT_EQ(ncarg::recording::softfill(), SoftfillState{});
  scan({4, {28}, {3}});
  EXPECT_EQ(fills(), (std::vector<Fill>{{4, 12, 20, 22}}));
}

TEST_F(PatternTest, LeavesCodesOutsideTheTableUnfilled) {
  fillcb.ipat[0] = 421;
  fillcb.ipat[1] = -1;
  scan({4, {1}, {3}});
  scan({4, {2}, {3}});
  EXPECT_TRUE(fills().empty());
  EXPECT_EQ(ncarg::recording::softfill(), SoftfillState{});
}

}  // namespace
