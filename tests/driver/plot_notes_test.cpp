// The notes on standard error about what a plot drew: the automatic scale's
// factor, and a plot without a contour line with its reason and remedy.
#include "driver/plot_notes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recording.h"

namespace kestrel {
namespace {

// Each case pairs a plot number and a factor with the whole note expected. The factor 1 expects an
// empty string, meaning no note, and 1e6 is expected printed as 1e+06.
TEST(PlotNotes, ScaleNoteNamesTheFactorOtherThanOne) {
  const struct {
    int nplot;
    float scale;
    const char* note;
  } cases[] = {
      {2, 100.f, "plot 2: values multiplied by 100 (SCALE 0)"},
      {1, 0.01f, "plot 1: values multiplied by 0.01 (SCALE 0)"},
      {3, 1e6f, "plot 3: values multiplied by 1e+06 (SCALE 0)"},
      {1, 1.f, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(scale_note(c.nplot, c.scale), c.note);
}

// Builds a DrawnLevels whose cmin and cmax are the first and last drawn levels, so callers give
// the levels in ascending order. Points defaults to 10, and only the "all missing" case passes 0.
DrawnLevels levels(float zmin, float zmax, std::vector<float> drawn, long points = 10) {
  DrawnLevels d;
  // With no levels, the contour range stays as DrawnLevels starts it. The "no level drawn" case
  // expects it quoted as "from 0 to 0".
  if (!drawn.empty()) {
    d.cmin = drawn.front();
    d.cmax = drawn.back();
  }
  d.data_points = points;
  d.zmin = zmin;
  d.zmax = zmax;
  // The move comes last because front() and back() above read the vector; moved first, the vector
  // could be empty by then.
  d.drawn = std::move(drawn);
  return d;
}

TEST(PlotNotes, NoLineNoteGivesTheReasonAndWhatToChange) {
  // SCALE 0 on pressure in Pa: limits 1000 and 1000, an empty range that
  // leaves the levels of the fill table in force.
  DrawnLevels automatic = levels(950.1f, 1040.2f, {0.f, 1e37f, 2e37f});
  automatic.automatic = true;
  automatic.scale = 0.01f;
  // These are set after levels(), so they replace the first and last drawn levels. The note quotes
  // "from 1000 to 1", which shows that it reports cmin and cmax, not the ends of the drawn list (0
  // and 2e37).
  automatic.cmin = 1000.f;
  automatic.cmax = 1.f;
  DrawnLevels explicit_levels = levels(-5.f, 5.f, {10.f, 20.f});
  explicit_levels.explicit_levels = true;
  const struct {
    const char* what;
    DrawnLevels d;
    std::string note;  // "" for none
  } cases[] = {
      {"a level inside the data", levels(-5.f, 5.f, {-10.f, 0.f, 10.f}), ""},
      {"levels only on the extremes", levels(-10.f, 10.f, {-10.f, 10.f}),
       "plot 4: no contour line drawn: no level of the contour range from -10 to 10 lies "
       "between the values, from -10 to 10 after scaling; give FLOW, FHIGH and FINC on card 1 "
       "(in units after SCALE) within that range"},
      {"automatic limits missing the data", automatic,
       "plot 4: no contour line drawn: no level of the contour range from 1000 to 1 lies "
       "between the values, from 950.1 to 1040.2 after scaling; SCALE 0 chose limits that hold "
       "no level: give SCALE (for instance 0.01) with FLOW, FHIGH and FINC on card 1"},
      {"explicit levels missing the data", explicit_levels,
       "plot 4: no contour line drawn: no level of the contour range from 10 to 20 lies "
       "between the values, from -5 to 5 after scaling; give explicit levels between -5 and "
       "5"},
      {"no level drawn", levels(0.f, 1.f, {}),
       "plot 4: no contour line drawn: no level of the contour range from 0 to 0 lies between "
       "the values, from 0 to 1 after scaling; give FLOW, FHIGH and FINC on card 1 (in units "
       "after SCALE) within that range"},
      {"constant field", levels(3.f, 3.f, {0.f, 10.f}),
       "plot 4: no contour line drawn: every value is 3 after scaling, a constant field; "
       "check the records of the data file"},
      {"all missing", levels(0.f, 0.f, {0.f}, 0),
       "plot 4: no contour line drawn: every value is missing (1.0E38); check the records "
       "of the data file"},
  };
  // The case's label is streamed after the check, so a failure names the case that broke.
  for (const auto& c : cases) EXPECT_EQ(no_line_note(4, c.d), c.note) << c.what;
}

TEST(PlotNotes, TheDrawnLevelsAreThoseCONPACKDrawsALineFor) {
  // Clears whatever CONPACK parameters earlier tests set in the recording binding, so that NCL and
  // the per-level values below are the only ones present.
  ncarg::recording::reset();
  // Three levels, the middle one left out (use flag 0), as for the zero line.
  ncarg::cpseti("NCL - NUMBER OF CONTOUR LEVELS", 3);
  const float clv[3] = {-1.f, 0.f, 1.f};
  for (int i = 1; i <= 3; ++i) {
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    ncarg::cpsetr("CLV - CONTOUR LEVEL VALUES", clv[i - 1]);
    ncarg::cpseti("CLU - CONTOUR LEVEL USE FLAGS", i == 2 ? 0 : 1);
  }
  // Six values, one of them the special value 1.0e38. The expected 5 data points and the range -3
  // to 4 both leave it out.
  float f[6] = {1.f, 2.f, 1.0e38f, 4.f, -3.f, 0.5f};
  const Section s{f, 2, 3};
  const DrawnLevels d = drawn_levels(s);
  EXPECT_EQ(d.data_points, 5);
  EXPECT_EQ(d.zmin, -3.f);
  EXPECT_EQ(d.zmax, 4.f);
  // Level 0 lies inside -3 to 4, but its use flag is 0, so only -1 and 1 count as drawn.
  EXPECT_EQ(d.drawn, (std::vector<float>{-1.f, 1.f}));
}

}  // namespace
}  // namespace kestrel
