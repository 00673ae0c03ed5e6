#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "driver/runwide_settings.h"
#include "support/recording.h"

namespace kestrel {
namespace {

namespace rec = ncarg::recording;

// What PLOTCHAR and AUTOGRAPH hold once the run's settings are made: the
// state every plot starts from, whatever order the calls came in.
TEST(RunwideSettings, LeaveTheLibraryAsEveryPlotNeedsIt) {
  rec::reset();
  runwide_settings();
  // PLOTCHAR's text sizes (CL) for every title.
  EXPECT_FLOAT_EQ(ncarg::pcgetr("CL"), 0.2f);
  // A title's text ends at "!", and may be 80 characters long.
  EXPECT_EQ(rec::ag_text("LINE/END."), std::optional<std::string>("!"));
  EXPECT_EQ(rec::ag_real("LINE/MAXIMUM."), 80.f);
  struct Real {
    const char* name;
    float value;
  };
  const Real reals[] = {
      // The numbers of the axes: mantissa and exponent widths.
      {"LEFT/WIDTH/MANTISSA.", 0.02f},
      {"LEFT/WIDTH/EXPONENT.", 0.013333f},
      {"BOTTOM/WIDTH/MANTISSA.", 0.02f},
      {"BOTTOM/WIDTH/EXPONENT.", 0.013333f},
      // The grid window; the axes end exactly at their extremes.
      {"GRID/LEFT.", 0.1f},
      {"GRID/RIGHT.", 0.9f},
      {"GRID/BOTTOM.", 0.1f},
      {"GRID/TOP.", 0.9f},
      {"X/NICE.", 0.f},
      {"Y/NICE.", 0.f},
      {"LABEL/CONTROL.", 1.f},
  };
  for (const Real& r : reals) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(rec::ag_real(r.name), r.value);
  }
  // The lines the titles are written on: the top and left labels' line
  // 100, the bottom label's line -100, each in characters of 0.026666.
  struct TitleLine {
    const char* label;
    float line;
  };
  for (const TitleLine& t : {TitleLine{"T", 100}, TitleLine{"L", 100}, TitleLine{"B", -100}}) {
    SCOPED_TRACE(t.label);
    EXPECT_EQ(rec::ag_real(rec::ag_line_key(t.label, t.line, "LINE/CHARACTER.")), 0.026666f);
  }
  EXPECT_EQ(rec::ag_real(rec::ag_line_key("B", 100, "LINE/CHARACTER.")), std::nullopt);
}

}  // namespace
}  // namespace kestrel
