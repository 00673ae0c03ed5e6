// setup_axes through the recording binding: what PLOTCHAR, AUTOGRAPH and
// GKS hold afterwards (shape, titles, axis ranges and their kinds, the
// grid's mapping, the colours), the calls that carry data (ANOTAT, AGSTUP)
// and the order AUTOGRAPH needs: every setting before AGSTUP, the curve
// window read after it, the grid mapped onto that window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "deck/cards.h"
#include "driver/axes.h"
#include "driver/drawing_support.h"
#include "driver/plot.h"
#include "support/recording.h"
#include "io/units.h"

namespace kestrel {
namespace {

using testing_support::find_call;
using testing_support::has_call;
using testing_support::ListingFile;
namespace rec = ncarg::recording;

// Cards as the card reader leaves them on the first plot: text positions
// past the card's columns hold code 0.
struct Plot {
  Card1 c1;
  Card2 c2;
  Card3 c3;
  std::vector<float> values;
  Section s;

  Plot(int nt, int lx) : values(static_cast<std::size_t>(nt * lx), 1.f) {
    s = {values.data(), nt, lx};
    set_text(c2.xlabel, "");
    set_text(c2.ylabel, "");
    set_text(c3.title, "");
  }
  template <std::size_t N>
  static void set_text(std::array<char, N>& a, const std::string& t) {
    a.fill('\0');
    for (std::size_t i = 0; i < N - 3; ++i) a[i] = i < t.size() ? t[i] : ' ';
  }
};

class SetupAxes : public ::testing::Test {
 protected:
  void SetUp() override {
    rec::reset();
    units::reset_for_tests();
    pppp.on = {false, false, true, true, true, true};
  }
  Pppp pppp;
  LogAxes log_axes;
};

// AUTOGRAPH reads its parameters during AGSTUP: none may be set after it.
std::vector<std::string> settings_after_setup() {
  const auto& calls = rec::calls();
  std::vector<std::string> out;
  const int setup = find_call(calls, "AGSTUP(");
  for (int i = setup + 1; setup >= 0 && i < static_cast<int>(calls.size()); ++i)
    if (calls[static_cast<std::size_t>(i)].starts_with("AGSET"))
      out.push_back(calls[static_cast<std::size_t>(i)]);
  return out;
}

// The grid's columns 1..NT and rows 1..LX mapped linearly onto `window`.
void expect_grid_on(const std::array<float, 4>& window, int nt, int lx) {
  const ncarg::SetState set = ncarg::getset();
  EXPECT_EQ((std::array<float, 4>{set.vl, set.vr, set.vb, set.vt}), window);
  EXPECT_EQ((std::array<float, 4>{set.wl, set.wr, set.wb, set.wt}),
            (std::array<float, 4>{1.f, static_cast<float>(nt), 1.f, static_cast<float>(lx)}));
  EXPECT_EQ(set.lf, 1);
}

TEST_F(SetupAxes, DefaultShapeAndCountedAxes) {
  ListingFile listing;
  Plot p(11, 21);
  Plot::set_text(p.c2.xlabel, "  TIME (DAYS)");
  Plot::set_text(p.c3.title, "A TITLE");
  rec::preset_ag_window(0.2f, 0.8f, 0.15f, 0.85f);

  EXPECT_EQ(setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes), 0);  // by ASPECT as read
  EXPECT_FLOAT_EQ(p.c1.aspect, 2.f);

  // PLOTCHAR's settings of the titles (CD, OF, OL); AUTOGRAPH holds the
  // shape, the title on the top label's line, and axes counted from 1,
  // without numbers, in the order of the data.
  EXPECT_EQ(ncarg::pcgeti("CD"), 1);
  EXPECT_EQ(ncarg::pcgeti("OF"), 1);
  EXPECT_EQ(ncarg::pcgeti("OL"), 2);
  EXPECT_EQ(rec::ag_real("GRID/SHAPE."), -0.5f);
  EXPECT_EQ(rec::ag_text(rec::ag_line_key("T", 100, "LINE/TEXT.")),
            std::optional<std::string>("A TITLE!"));
  for (const char* off : {"LEFT/TYPE.", "BOTTOM/TYPE.", "X/ORDER.", "X/LOGARITHMIC.",
                          "Y/ORDER.", "Y/LOGARITHMIC."}) {
    SCOPED_TRACE(off);
    EXPECT_EQ(rec::ag_real(off), 0.f);
  }
  // The stroked font; the axis titles and the counted ranges as AUTOGRAPH
  // is given them.
  const auto& calls = rec::calls();
  for (const char* call : {R"(GSTXFP(-12,2))", R"(ANOTAT("TIME (DAYS)!"," !",0,0,0))",
                           R"(AGSTUP(1,11,1,2,2,1,1,21,1,2,2,1))"}) {
    EXPECT_TRUE(has_call(calls, call)) << call;
  }
  EXPECT_EQ(settings_after_setup(), std::vector<std::string>{});
  // The curve window is AUTOGRAPH's once AGSTUP has run; the grid is then
  // mapped onto it.
  EXPECT_TRUE(testing_support::in_order(
      calls, {R"(AGSTUP(1,11,1,2,2,1,1,21,1,2,2,1))", R"(AGGETP("SECONDARY/CURVE.",4))", "SET("}));
  expect_grid_on({0.2f, 0.8f, 0.15f, 0.85f}, 11, 21);
  // Colour 1 black on white, solid fill.
  using Table = std::map<int, std::array<float, 3>>;
  EXPECT_EQ(rec::colour_table(), (Table{{0, {1, 1, 1}}, {1, {0, 0, 0}}}));
  EXPECT_EQ(rec::fill_area_style(), 1);

  const std::vector<std::string> echo = {" 'K'A TITLE", " 'K'TIME (DAYS)",
                                         " 'K' "};
  EXPECT_EQ(listing.lines(), echo);
}

// What AUTOGRAPH holds of the axes after the set-up: each name set and its
// value; a name not in the list was not set.
using AxisState = std::map<std::string, float>;

// The parameters the set-up may set about the axes.
const char* const kAxisNames[] = {"X/MINIMUM.",
                                  "X/MAXIMUM.",
                                  "Y/MINIMUM.",
                                  "Y/MAXIMUM.",
                                  "X/ORDER.",
                                  "X/LOGARITHMIC.",
                                  "Y/ORDER.",
                                  "Y/LOGARITHMIC.",
                                  "LEFT/TYPE.",
                                  "LEFT/FUNCTION.",
                                  "LEFT/MAJOR/TYPE.",
                                  "LEFT/MAJOR/BASE.",
                                  "LEFT/MINOR/SPACING.",
                                  "BOTTOM/TYPE.",
                                  "BOTTOM/FUNCTION.",
                                  "BOTTOM/MAJOR/TYPE.",
                                  "BOTTOM/MAJOR/BASE.",
                                  "BOTTOM/MINOR/SPACING."};

AxisState axis_state_held() {
  AxisState out;
  for (const char* name : kAxisNames)
    if (const std::optional<float> v = rec::ag_real(name)) out[name] = *v;
  return out;
}

// The ranges of card 2 in AUTOGRAPH: the lesser value its minimum, the
// order turning an axis whose first value is the greater.
AxisState ranges(float xmin, float xmax, float ymin, float ymax, float x_order, float y_order) {
  return {{"X/MINIMUM.", xmin},  {"X/MAXIMUM.", xmax},  {"Y/MINIMUM.", ymin},
          {"Y/MAXIMUM.", ymax},  {"X/ORDER.", x_order}, {"Y/ORDER.", y_order},
          {"X/LOGARITHMIC.", 0}, {"Y/LOGARITHMIC.", 0}};
}
// A logarithmic axis on `side`: its numbers in full ("1000"), at major ticks
// on the whole numbers of the label system, no minor ticks.
AxisState logarithmic(AxisState s, const std::string& side, char axis) {
  s[std::string(1, axis) + "/LOGARITHMIC."] = 1;
  s[side + "/TYPE."] = 3;
  s[side + "/FUNCTION."] = 1;
  s[side + "/MAJOR/TYPE."] = 1;
  s[side + "/MAJOR/BASE."] = 1;
  s[side + "/MINOR/SPACING."] = 0;
  return s;
}

// Each axis of card 2 by itself: the lesser value is AUTOGRAPH's minimum,
// the order turns the axis when the first value is the greater, LOG asks
// for a logarithmic mapping where both ends are above 0. Equal ends on
// either axis leave both counting, without numbers. The grid's mapping
// never changes.
TEST_F(SetupAxes, CardRangesOrderAndLogarithm) {
  struct Case {
    const char* what;
    float xmin, xmax, ymin, ymax;
    bool log_x, log_y;
    AxisState held;
    const char* setup;    // the AGSTUP call: the axes' ends as given
    const char* listing;  // a line of the listing, or ""
  };
  const AxisState counted = {{"LEFT/TYPE.", 0}, {"BOTTOM/TYPE.", 0},   {"X/ORDER.", 0},
                             {"Y/ORDER.", 0},   {"X/LOGARITHMIC.", 0}, {"Y/LOGARITHMIC.", 0}};
  const Case cases[] = {
      {"ranges", 10, 50, -1, 1, false, false, ranges(10, 50, -1, 1, 0, 0),
       "AGSTUP(10,50,1,2,2,1,-1,1,1,2,2,1)", ""},
      {"pressure up", 0, 90, 1000, 100, false, false, ranges(0, 90, 100, 1000, 0, 1),
       "AGSTUP(0,90,1,2,2,1,1000,100,1,2,2,1)", ""},
      {"x reversed", 50, -50, 0, 1, false, false, ranges(-50, 50, 0, 1, 1, 0),
       "AGSTUP(50,-50,1,2,2,1,0,1,1,2,2,1)", ""},
      {"log pressure up", -90, 90, 1000, 10, false, true,
       logarithmic(ranges(-90, 90, 10, 1000, 0, 1), "LEFT", 'Y'),
       "AGSTUP(-90,90,1,2,2,1,1000,10,1,2,2,1)", ""},
      {"log on both", 1, 100, 1, 1000, true, true,
       logarithmic(logarithmic(ranges(1, 100, 1, 1000, 0, 0), "LEFT", 'Y'), "BOTTOM", 'X'),
       "AGSTUP(1,100,1,2,2,1,1,1000,1,2,2,1)", ""},
      {"log with an end at 0", 0, 10, 0, 1000, true, false, ranges(0, 10, 0, 1000, 0, 0),
       "AGSTUP(0,10,1,2,2,1,0,1000,1,2,2,1)",
       " LOG X IGNORED: XMIN AND XMAX ARE NOT BOTH ABOVE 0, THE AXIS IS LINEAR"},
      {"equal y ends count", 10, 0, 5, 5, false, true, counted, "AGSTUP(1,5,1,2,2,1,1,4,1,2,2,1)",
       ""},
      {"equal x ends count", 3, 3, 0, 1, true, false, counted, "AGSTUP(1,5,1,2,2,1,1,4,1,2,2,1)",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListingFile listing;
    rec::reset();
    Plot p(5, 4);
    p.c1.aspect = 0.5f;
    p.c1.log_x = c.log_x;
    p.c1.log_y = c.log_y;
    p.c2.xmin = c.xmin;
    p.c2.xmax = c.xmax;
    p.c2.ymin = c.ymin;
    p.c2.ymax = c.ymax;
    EXPECT_EQ(setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes), 0);
    EXPECT_EQ(rec::ag_real("GRID/SHAPE."), -2.f);
    EXPECT_EQ(axis_state_held(), c.held);
    EXPECT_TRUE(has_call(rec::calls(), c.setup)) << c.setup;
    EXPECT_EQ(settings_after_setup(), std::vector<std::string>{});
    expect_grid_on({0.1f, 0.9f, 0.1f, 0.9f}, 5, 4);
    // The scale AUTOGRAPH's hooks number a logarithmic axis by.
    const bool numbers = c.xmin != c.xmax && c.ymin != c.ymax;
    EXPECT_EQ(log_axes.y.active(), numbers && c.log_y && c.ymin > 0 && c.ymax > 0);
    EXPECT_EQ(log_axes.x.active(), numbers && c.log_x && c.xmin > 0 && c.xmax > 0);
    const auto lines = listing.lines();
    const bool said = std::find(lines.begin(), lines.end(), c.listing) != lines.end();
    EXPECT_EQ(said, *c.listing != '\0');
  }
}

// A linear axis after a logarithmic one (AUTOGRAPH keeps its parameters
// from plot to plot): numbers written in full go back to AUTOGRAPH's
// choice, and so do the ticks of the scale function; a linear axis left
// as it is keeps them.
TEST_F(SetupAxes, LinearAxisAfterALogarithmicOneGetsAutographsChoicesBack) {
  constexpr float kChoice = 1e36f;
  struct Case {
    const char* what;
    float held_before;  // what AGGETP answers for TYPE. and FUNCTION.
    std::optional<float> type, function, major_type;
  };
  const Case cases[] = {
      {"numbers in full", 3, kChoice, std::nullopt, std::nullopt},
      {"ticks of the scale function", 1, std::nullopt, 0, kChoice},
      {"AUTOGRAPH's own", 0, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListingFile listing;
    rec::reset();
    rec::preset_ag_window(c.held_before, c.held_before, c.held_before, c.held_before);
    Plot p(5, 4);
    p.c2.xmin = 0;
    p.c2.xmax = 10;
    p.c2.ymin = 0;
    p.c2.ymax = 1;
    setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes);
    for (const std::string side : {"LEFT", "BOTTOM"}) {
      SCOPED_TRACE(side);
      EXPECT_EQ(rec::ag_real(side + "/TYPE."), c.type);
      EXPECT_EQ(rec::ag_real(side + "/FUNCTION."), c.function);
      EXPECT_EQ(rec::ag_real(side + "/MAJOR/TYPE."), c.major_type);
      EXPECT_EQ(rec::ag_real(side + "/MAJOR/BASE."), c.major_type);
      EXPECT_EQ(rec::ag_real(side + "/MINOR/SPACING."), c.major_type);
    }
  }
}

// The shape AUTOGRAPH is given (the negative width-to-height ratio) and
// ASPFLG, from ASPECT or, where ASPECT asks for the default, the grid.
TEST_F(SetupAxes, ShapeAndLegendFlag) {
  struct Case {
    float aspect;
    int nt, lx;
    int aspflg;
    float shape;
  };
  const Case cases[] = {
      {0.8f, 5, 5, 1, -1.25f},
      {-0.8f, 5, 9, 1, -0.5f},  // default ratio 2
      {0.79f, 5, 5, 0, -1.2658228f},
      {0.f, 1, 7, 0, -0.f},  // unbounded ratio
      {0.f, 1, 1, 0, -0.f},  // a single point
      // Kept within what AUTOGRAPH and AREAS accept: 1e3 either way.
      {0.f, 7, 1, 0, -1000.f},  // LX = 1: height 0
      {1e-30f, 5, 5, 0, -1000.f},
      {1e30f, 5, 5, 1, -0.001f},
      {1e-4f, 5, 5, 0, -1000.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    ListingFile listing;
    rec::reset();
    Plot p(c.nt, c.lx);
    p.c1.aspect = c.aspect;
    EXPECT_EQ(setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes), c.aspflg);
    const std::optional<float> shape = rec::ag_real("GRID/SHAPE.");
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(rec::real_text(*shape), rec::real_text(c.shape));  // -0 kept apart from 0
  }
}

// The title: drawn on the top label's line 100 without its "'K'" prefix
// (or its first three characters where it has an apostrophe), echoed on
// the listing; with the title off, neither shortened nor set, and echoed
// as read.
TEST_F(SetupAxes, TitleDrawnAndEchoed) {
  std::string eighty;
  for (int i = 0; i < 80; ++i) eighty += static_cast<char>('A' + i % 26);
  struct Case {
    const char* what;
    bool on;
    std::string title;
    std::optional<std::string> drawn;
    std::vector<std::string> echo;  // the first lines of the listing
  };
  const Case cases[] = {
      {"a title", true, "  A TITLE", "A TITLE!", {" 'K'A TITLE"}},
      {"off", false, "  OFF TITLE", std::nullopt, {"   OFF TITLE" + std::string(69, ' ')}},
      {"80 characters",
       true,
       eighty,
       eighty + "!",
       {" 'K'" + eighty.substr(0, 77), " " + eighty.substr(77)}},
      {"an apostrophe", true, "   IT'S A TEST", "S A TEST!", {" IT'S A TEST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListingFile listing;
    rec::reset();
    pppp.on[2] = c.on;
    Plot p(3, 3);
    Plot::set_text(p.c3.title, c.title);
    setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes);
    EXPECT_EQ(rec::ag_text(rec::ag_line_key("T", 100, "LINE/TEXT.")), c.drawn);
    EXPECT_EQ(rec::ag_text("LABEL/NAME."), c.on ? std::optional<std::string>("T") : std::nullopt);
    const auto lines = listing.lines();
    ASSERT_GE(lines.size(), c.echo.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(),
                                       lines.begin() + static_cast<std::ptrdiff_t>(c.echo.size())),
              c.echo);
  }
}

}  // namespace
}  // namespace kestrel
