#include "driver/level_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "contour/contyr.h"
#include "deck/cards.h"
#include "graphics/ncarg.h"
#include "support/recording.h"

namespace kestrel {
namespace {

namespace rec = ncarg::recording;

// A level's line width (CLL) and use (CLU: 1 line, 3 line and label, 0
// neither) as CONPACK holds them.
struct Level {
  float cll;
  int clu;
  bool operator==(const Level&) const = default;
};
std::vector<Level> levels_held(int ncl) {
  std::vector<Level> out;
  for (int i = 1; i <= ncl; ++i) {
    ncarg::cpseti("PAI", i);
    out.push_back({ncarg::cpgetr("CLL"), ncarg::cpgeti("CLU")});
  }
  return out;
}
void PrintTo(const Level& l, std::ostream* os) { *os << "{" << l.cll << "," << l.clu << "}"; }

class LevelSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    rec::reset();
    p.on = {false, false, true, true, true, true};
  }
  void levels(int ncl) { rec::preset_cp_int("NCL", ncl); }
  Pppp p;
  Contyr contyr;
};

// Even levels heavy (2) and labelled, odd ones thin (0.5, or 2 when card 1
// asks for heavy odd lines) and unlabelled; with no labels asked for, no
// level is labelled.
TEST_F(LevelSettings, WidthAndUseOfEveryLevel) {
  const Level heavy{2, 3}, thin{0.5f, 1}, heavy_odd{2, 1};
  struct Case {
    const char* what;
    int ncl;
    bool heavy_odd_lines, labels;
    std::vector<Level> expected;
  };
  const Case cases[] = {
      {"five levels", 5, false, true, {thin, heavy, thin, heavy, thin}},
      {"six, odd lines heavy", 6, true, true,
       {heavy_odd, heavy, heavy_odd, heavy, heavy_odd, heavy}},
      {"no labels", 3, false, false, {thin, {2, 1}, thin}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rec::reset();
    levels(c.ncl);
    p.on[0] = c.heavy_odd_lines;
    p.on[5] = c.labels;
    level_settings(p, contyr, false, false);
    EXPECT_EQ(levels_held(c.ncl), c.expected);
  }
}

TEST_F(LevelSettings, NoLabelsSaidOnStandardOutputOnlyWhenAsked) {
  for (bool say : {true, false}) {
    SCOPED_TRACE(say);
    rec::reset();
    levels(3);
    p.on[5] = false;
    ::testing::internal::CaptureStdout();
    level_settings(p, contyr, false, say);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, say ? " NO LABELS\n" : "");
  }
}

// The zero level (IZERO, counted from 1) is neither drawn nor labelled when
// card 1 leaves it out, and only then.
TEST_F(LevelSettings, ZeroLevelLeftOutOnlyWithNozero) {
  struct Case {
    int izero;
    bool nozero;
    bool left_out;
  };
  for (const Case c : {Case{3, true, true}, Case{3, false, false},
                       Case{-1, true, false}, Case{0, true, false}}) {
    SCOPED_TRACE(c.izero);
    rec::reset();
    levels(4);
    contyr.izero = c.izero;
    level_settings(p, contyr, c.nozero, true);
    const std::vector<Level> held = levels_held(4);
    EXPECT_EQ(held[2] == (Level{0, 0}), c.left_out);
    EXPECT_EQ(std::count(held.begin(), held.end(), Level{0, 0}), c.left_out ? 1 : 0);
  }
}

}  // namespace
}  // namespace kestrel
