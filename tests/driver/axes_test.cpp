#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
  // The axes drawn by their labels, the window set to the counted grid
  // inside AUTOGRAPH's curve window, and colour 1 black on white.
  const auto& calls = rec::calls();
  for (const char* call : {R"(GSTXFP(-12,2))", R"(ANOTAT("TIME (DAYS)!"," !",0,0,0))",
                           R"(AGSTUP(1,11,1,2,2,1,1,21,1,2,2,1))",
                           R"(SET(0.2,0.8,0.15,0.85,1,11,1,21,1))", R"(GSFAIS(1))",
                           R"(GSCR(1,0,1,1,1))", R"(GSCR(1,1,0,0,0))"}) {
    EXPECT_TRUE(has_call(calls, call)) << call;
  }
  EXPECT_TRUE(testing_support::in_order(calls, {R"(AGSTUP(1,11,1,2,2,1,1,21,1,2,2,1))",
                                                R"(AGGETP("SECONDARY/CURVE.",4))",
                                                R"(SET(0.2,0.8,0.15,0.85,1,11,1,21,1))"}));

  const std::vector<std::string> echo = {" 'K'A TITLE", " 'K'TIME (DAYS)",
                                         " 'K' "};
  EXPECT_EQ(listing.lines(), echo);
}

TEST_F(SetupAxes, CardRangesSetTheAxisLimits) {
  ListingFile listing;
  Plot p(5, 4);
  p.c1.aspect = 0.5f;
  p.c2.xmin = 10.f;
  p.c2.xmax = 50.f;
  p.c2.ymin = -1.f;
  p.c2.ymax = 1.f;
  EXPECT_EQ(setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes), 0);
  const auto& calls = rec::calls();
  EXPECT_TRUE(testing_support::in_order(
      calls, {R"(AGSETF("GRID/SHAPE.",-2))", R"(AGSETF("X/MINIMUM.",10))",
              R"(AGSETF("X/MAXIMUM.",50))", R"(AGSETF("Y/MINIMUM.",-1))",
              R"(AGSETF("Y/MAXIMUM.",1))", R"(AGSTUP(10,50,1,2,2,1,-1,1,1,2,2,1))",
              R"(SET(0.1,0.9,0.1,0.9,1,5,1,4,1))"}));
  EXPECT_FALSE(has_call(calls, R"(AGSETF("LEFT/TYPE.")"));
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
    std::vector<std::string> expected;
    const char* listing;  // a line of the listing, or ""
  };
  const Case cases[] = {
      {"pressure up", 0, 90, 1000, 100, false, false,
       {R"(AGSETF("X/MINIMUM.",0))", R"(AGSETF("X/MAXIMUM.",90))",
        R"(AGSETF("Y/MINIMUM.",100))", R"(AGSETF("Y/MAXIMUM.",1000))",
        R"(AGSETF("X/ORDER.",0))", R"(AGSETF("X/LOGARITHMIC.",0))",
        R"(AGSETF("Y/ORDER.",1))", R"(AGSETF("Y/LOGARITHMIC.",0))",
        R"(AGSTUP(0,90,1,2,2,1,1000,100,1,2,2,1))"},
       ""},
      {"x reversed", 50, -50, 0, 1, false, false,
       {R"(AGSETF("X/MINIMUM.",-50))", R"(AGSETF("X/MAXIMUM.",50))",
        R"(AGSETF("X/ORDER.",1))", R"(AGSETF("Y/ORDER.",0))",
        R"(AGSTUP(50,-50,1,2,2,1,0,1,1,2,2,1))"},
       ""},
      {"log pressure up", -90, 90, 1000, 10, false, true,
       {R"(AGSETF("X/LOGARITHMIC.",0))", R"(AGSETF("Y/ORDER.",1))",
        R"(AGSETF("Y/LOGARITHMIC.",1))", R"(AGGETP("BOTTOM/TYPE.",1))",
        R"(AGSETF("LEFT/TYPE.",3))", R"(AGSETF("LEFT/FUNCTION.",1))",
        R"(AGSETF("LEFT/MAJOR/TYPE.",1))", R"(AGSETF("LEFT/MAJOR/BASE.",1))",
        R"(AGSETF("LEFT/MINOR/SPACING.",0))"},
       ""},
      {"log on both", 1, 100, 1, 1000, true, true,
       {R"(AGSETF("X/ORDER.",0))", R"(AGSETF("X/LOGARITHMIC.",1))",
        R"(AGSETF("Y/ORDER.",0))", R"(AGSETF("Y/LOGARITHMIC.",1))",
        R"(AGSETF("BOTTOM/TYPE.",3))", R"(AGSETF("LEFT/TYPE.",3))"},
       ""},
      {"log with an end at 0", 0, 10, 0, 1000, true, false,
       {R"(AGSETF("X/LOGARITHMIC.",0))"},
       " LOG X IGNORED: XMIN AND XMAX ARE NOT BOTH ABOVE 0, THE AXIS IS LINEAR"},
      {"equal y ends count", 10, 0, 5, 5, false, true,
       {R"(AGSETF("LEFT/TYPE.",0))", R"(AGSETF("BOTTOM/TYPE.",0))",
        R"(AGSETF("X/ORDER.",0))", R"(AGSETF("Y/LOGARITHMIC.",0))",
        R"(AGSTUP(1,5,1,2,2,1,1,4,1,2,2,1))"},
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
    setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes);
    std::vector<std::string> expected = c.expected;
    expected.push_back(R"(SET(0.1,0.9,0.1,0.9,1,5,1,4,1))");
    EXPECT_TRUE(testing_support::in_order(rec::calls(), expected));
    // Numbers are switched off only by counting, and written in full only
    // on a logarithmic axis.
    const bool counted = c.ymin == c.ymax;
    const bool log_y = c.log_y && c.ymin > 0 && c.ymax > 0 && !counted;
    EXPECT_EQ(has_call(rec::calls(), R"(AGSETF("LEFT/TYPE.",0))"), counted);
    EXPECT_EQ(has_call(rec::calls(), R"(AGSETF("LEFT/TYPE.",3))"), log_y);
    // The scale AUTOGRAPH's hooks number a logarithmic axis by.
    EXPECT_EQ(log_axes.y.active(), log_y);
    EXPECT_EQ(log_axes.x.active(), c.log_x && c.xmin > 0 && c.xmax > 0 && !counted);
    const auto lines = listing.lines();
    const bool said = std::find(lines.begin(), lines.end(), c.listing) != lines.end();
    EXPECT_EQ(said, *c.listing != '\0');
  }
}

TEST_F(SetupAxes, ShapeAndLegendFlag) {
  struct Case {
    float aspect;
    int nt, lx;
    int aspflg;
    const char* shape;
  };
  const Case cases[] = {
      {0.8f, 5, 5, 1, R"(AGSETF("GRID/SHAPE.",-1.25))"},
      {-0.8f, 5, 9, 1, R"(AGSETF("GRID/SHAPE.",-0.5))"},  // default ratio 2
      {0.79f, 5, 5, 0, R"(AGSETF("GRID/SHAPE.",-1.2658228))"},
      {0.f, 1, 7, 0, R"(AGSETF("GRID/SHAPE.",-0))"},  // unbounded ratio
      {0.f, 1, 1, 0, R"(AGSETF("GRID/SHAPE.",-0))"},  // a single point
      // Kept within what AUTOGRAPH and AREAS accept: 1e3 either way.
      {0.f, 7, 1, 0, R"(AGSETF("GRID/SHAPE.",-1000))"},  // LX = 1: height 0
      {1e-30f, 5, 5, 0, R"(AGSETF("GRID/SHAPE.",-1000))"},
      {1e30f, 5, 5, 1, R"(AGSETF("GRID/SHAPE.",-0.001))"},
      {1e-4f, 5, 5, 0, R"(AGSETF("GRID/SHAPE.",-1000))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    ListingFile listing;
    rec::reset();
    Plot p(c.nt, c.lx);
    p.c1.aspect = c.aspect;
    EXPECT_EQ(setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes), c.aspflg);
    EXPECT_TRUE(has_call(rec::calls(), c.shape)) << rec::calls()[4];
  }
}

TEST_F(SetupAxes, TitleOffIsNeitherShortenedNorSetAndEchoedAsRead) {
  ListingFile listing;
  pppp.on[2] = false;
  Plot p(3, 3);
  Plot::set_text(p.c3.title, "  OFF TITLE");
  setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes);
  EXPECT_FALSE(has_call(rec::calls(), R"(AGSETC("LINE/TEXT.")"));
  EXPECT_FALSE(has_call(rec::calls(), R"(AGSETC("LABEL/NAME.")"));
  const auto lines = listing.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], " " + std::string("  OFF TITLE") + std::string(69, ' '));
}

TEST_F(SetupAxes, EightyCharacterTitleEchoesOnTwoLines) {
  ListingFile listing;
  Plot p(3, 3);
  std::string t;
  for (int i = 0; i < 80; ++i) t += static_cast<char>('A' + i % 26);
  Plot::set_text(p.c3.title, t);
  setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes);
  EXPECT_TRUE(has_call(rec::calls(), R"(AGSETC("LINE/TEXT.",")" + t + "!\")"));
  const auto lines = listing.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], " 'K'" + t.substr(0, 77));
  EXPECT_EQ(lines[1], " " + t.substr(77));
}

TEST_F(SetupAxes, TitleWithApostropheLosesItsFirstThreeCharacters) {
  ListingFile listing;
  Plot p(3, 3);
  Plot::set_text(p.c3.title, "   IT'S A TEST");
  setup_axes(p.c1, p.c2, p.c3, pppp, p.s, log_axes);
  EXPECT_TRUE(has_call(rec::calls(), R"(AGSETC("LINE/TEXT.","S A TEST!"))"));
  EXPECT_EQ(listing.lines().at(0), " IT'S A TEST");
}

}  // namespace
}  // namespace kestrel
