// Card 1: its fields, the FINC/SCALE derivations, the IHL folding and the
// IANN annotation table.
#include <string>

#include "deck/cards.h"
#include "deck/plot_cards.h"
#include "driver/card_deck.h"
#include "driver/frame.h"
#include "graphics/ncarg.h"
#include "support/recording.h"

namespace kestrel {
namespace {

using testing::card;
using testing::status_of;

// Each test reads one card 1 from a deck of its own, into the pppp and arbi records that
// DriverTest makes fresh for every test, so any switch or count the card sets shows up here.
class Card1Test : public testing::DriverTest {
 protected:
  // Puts the line alone on unit 5 and reads it into a default Card1. EXPECT_TRUE fails the test if
  // read_card1 reports the end of the deck instead of a card.
  Card1 read_one(const std::string& line) {
    deck({line});
    Card1 c1;
    EXPECT_TRUE(read_card1(c1, pppp, arbi));
    return c1;
  }
};

// An empty line stands for an all-blank card. Every field reads as zero, NREQ stays 0, and all
// annotation switches except heavy odd lines are on, as IANN 0 gives.
TEST_F(Card1Test, AllBlankCardGivesTheDefaults) {
  const Card1 c1 = read_one("");
  EXPECT_EQ(c1.scale, 0);
  EXPECT_EQ(c1.flo, 0);
  EXPECT_EQ(c1.fhi, 0);
  EXPECT_EQ(c1.finc, 0);
  EXPECT_EQ(c1.aspect, 0);
  EXPECT_EQ(c1.kplot, 0);
  EXPECT_EQ(c1.iann, 0);
  EXPECT_EQ(c1.ihl, 0);
  EXPECT_FALSE(c1.nozero);
  EXPECT_EQ(arbi.nreq, 0);
  EXPECT_FALSE(pppp.heavy_odd_lines());
  EXPECT_TRUE(pppp.title() && pppp.info_label() && pppp.legend() && pppp.line_labels());
  EXPECT_TRUE(listing().empty()) << "card 1 is not echoed";
}

// Fields go by starting column: SCALE at 11, FLO 21, FHI 31, FINC 41, ASPECT 51, the word field at
// 62-75, KPLOT 76, IANN 77-78 and IHL 79-80. The digits from 62 on are read but have no effect,
// and KPLOT 3 is a kind that turns NOZERO on.
TEST_F(Card1Test, FieldsByColumn) {
  const Card1 c1 = read_one(card({{1, "CARDNAME"},
                                  {11, "2.5"},
                                  {21, "-10"},
                                  {31, "1.E2"},
                                  {41, "5"},
                                  {51, ".75"},
                                  {62, "99999999999999"},
                                  {76, "3"},
                                  {77, " 2"},
                                  {79, " 1"}}));
  EXPECT_FLOAT_EQ(c1.scale, 2.5f);
  EXPECT_FLOAT_EQ(c1.flo, -10.f);
  EXPECT_FLOAT_EQ(c1.fhi, 100.f);
  EXPECT_FLOAT_EQ(c1.finc, 5.f);
  EXPECT_FLOAT_EQ(c1.aspect, 0.75f);
  EXPECT_EQ(c1.kplot, 3);
  EXPECT_TRUE(c1.nozero);
  EXPECT_EQ(c1.iann, 2);
  EXPECT_EQ(c1.ihl, 1);
}

// One row of the FINC derivation: the SCALE and FINC fields as written on the card, FINC as
// read_card1 leaves it, and the NREQ it sets.
struct FincCase {
  const char* scale;
  const char* finc;
  float finc_after;
  int nreq;
};

// A negative FINC asks for explicit levels. FINC becomes its magnitude and NREQ that magnitude
// truncated, so -7.9 gives 7 and -0.5 gives 0. A positive FINC sets NREQ to 0. For -1e20, NREQ
// stops at the largest int.
TEST_F(Card1Test, NegativeIntervalAsksForExplicitLevels) {
  const FincCase cases[] = {
      {"1.", "-5", 5.f, 5},      {"1.", "-30", 30.f, 30},
      {"1.", "-0.5", 0.5f, 0},   {"1.", "-7.9", 7.9f, 7},
      {"", "2.5", 2.5f, 0},      {"1.", "-1", 1.f, 1},
      {"1.", "-1.E20", 1e20f, 2147483647},  // saturated, never wraps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finc);
    // NREQ is primed with 99, which no case expects, so each case shows NREQ is written and not
    // left from before.
    arbi.nreq = 99;
    const Card1 c1 = read_one(card({{11, c.scale}, {41, c.finc}}));
    EXPECT_FLOAT_EQ(c1.finc, c.finc_after);
    EXPECT_EQ(arbi.nreq, c.nreq);
  }
}

// A blank SCALE (0) together with FINC -5 ends the run with status 134. The refusal line comes
// first, and the last listing line carries -100 in its final eight columns.
TEST_F(Card1Test, AutomaticScaleWithExplicitLevelsIsRefused) {
  deck({card({{41, "-5"}})});
  Card1 c1;
  EXPECT_EQ(status_of([&] { read_card1(c1, pppp, arbi); }), 134);
  const auto lines = listing();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], " CAN NOT HAVE BOTH SCALE = 0 AND FINC < 0");
  EXPECT_EQ(lines.back().substr(lines.back().size() - 8), "    -100");
}

// An IHL of magnitude 5 or more is moved 5 toward zero just once: 5 gives 0, 6 gives 1, 10 gives 5
// and -9 gives -4. Smaller magnitudes such as 3 and -4 stay as read.
TEST_F(Card1Test, HighLowSelectorIsFoldedOnceByFive) {
  const std::pair<const char*, int> cases[] = {
      {" 0", 0}, {" 5", 0}, {"-5", 0}, {" 6", 1}, {"-6", -1},
      {" 9", 4}, {"10", 5}, {"-9", -4}, {" 3", 3}, {"-4", -4},
  };
  for (const auto& [field, folded] : cases) {
    SCOPED_TRACE(field);
    EXPECT_EQ(read_one(card({{79, field}})).ihl, folded);
  }
}

// The switch states expected for one IANN value: heavy odd lines, title, information label, legend
// and line labels.
struct AnnotationCase {
  int iann;
  bool heavy, title, info, legend, labels;
};

// IANN 1 turns the title off, 2 the info label, 3 both, 4 the legend as well, and 5 everything.
// Values of 6 and above act as 0. Any negative IANN gives heavy odd lines with only the title and
// line labels on, and forces IHL to -1 over the card's 3.
TEST_F(Card1Test, AnnotationSelectorSetsTheSwitches) {
  const AnnotationCase cases[] = {
      {-1, true, true, false, false, true},
      {-3, true, true, false, false, true},
      {0, false, true, true, true, true},
      {1, false, false, true, true, true},
      {2, false, true, false, true, true},
      {3, false, false, false, true, true},
      {4, false, false, false, false, true},
      {5, false, false, false, false, false},
      {6, false, true, true, true, true},
      {99, false, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iann);
    // Switch 2 is set by hand before every read, so the test shows the card leaves it alone.
    pppp.on[1] = true;  // switch 2 is never set from the card
    const Card1 c1 = read_one(card({{77, std::to_string(c.iann)}, {79, " 3"}}));
    EXPECT_EQ(pppp.heavy_odd_lines(), c.heavy);
    EXPECT_TRUE(pppp.on[1]);  // switch 2 kept
    EXPECT_EQ(pppp.title(), c.title);
    EXPECT_EQ(pppp.info_label(), c.info);
    EXPECT_EQ(pppp.legend(), c.legend);
    EXPECT_EQ(pppp.line_labels(), c.labels);
    EXPECT_EQ(c1.ihl, c.iann < 0 ? -1 : 3);
  }
}

// Reading a card draws nothing; the plot loop makes a negative IANN's
// lines heavy (width 2) as soon as card 1 is read, and otherwise leaves
// the width in force (here 1.5).
TEST_F(Card1Test, NegativeAnnotationSetsHeavyLinesAtOnce) {
  struct Case {
    const char* iann;
    float width;
  };
  for (const Case& c : {Case{"-1", 2.f}, Case{" 1", 1.5f}}) {
    SCOPED_TRACE(c.iann);
    ncarg::recording::reset();
    // The width 1.5 and its call are taken out of the log first. After that the log must stay
    // empty through the read, and only heavy_lines_when_asked may change the width, to 2 for IANN
    // -1.
    ncarg::gslwsc(1.5f);
    ncarg::recording::take();
    const Card1 c1 = read_one(card({{77, c.iann}}));
    EXPECT_TRUE(ncarg::recording::calls().empty());
    heavy_lines_when_asked(c1);
    EXPECT_EQ(ncarg::recording::line_width(), c.width);
  }
}

// KPLOT 1 and 3 set NOZERO, while 0 and 2 clear it.
TEST_F(Card1Test, PlotKindSetsNozeroForTheContouredKindsOnly) {
  const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
  for (const auto& [kplot, nozero] : cases) {
    SCOPED_TRACE(kplot);
    EXPECT_EQ(read_one(card({{76, std::to_string(kplot)}})).nozero, nozero);
  }
  // Kinds 4 to 9 leave NOZERO as it was.
  deck({card({{76, "1"}}), card({{76, "7"}})});
  // Both cards are read into the same Card1, so the second card's kind 7 must keep the NOZERO that
  // the first card's kind 1 set.
  Card1 c1;
  ASSERT_TRUE(read_card1(c1, pppp, arbi));
  ASSERT_TRUE(read_card1(c1, pppp, arbi));
  EXPECT_EQ(c1.kplot, 7);
  EXPECT_TRUE(c1.nozero);
}

// With no card left on unit 5, read_card1 returns false and does not end the run.
TEST_F(Card1Test, EndOfDeckIsReported) {
  deck({});
  Card1 c1;
  EXPECT_FALSE(read_card1(c1, pppp, arbi));
}

TEST_F(Card1Test, MalformedNumberEndsTheRunNamingFileLineAndColumns) {
  deck({"", card({{11, "1.5X"}})});
  Card1 c1;
  ASSERT_TRUE(read_card1(c1, pppp, arbi));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(status_of([&] { read_card1(c1, pppp, arbi); }), 134);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cards"), std::string::npos) << err;
  EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  EXPECT_NE(err.find("11-20"), std::string::npos) << err;
  // Outside pxit: no termination line, no graphics closed.
  EXPECT_TRUE(listing().empty());
  EXPECT_TRUE(ncarg::recording::calls().empty());
}

// Columns 62-75: numbers have no effect; "LOG" and the axis letters ask for
// logarithmic axes; any other text is refused, as a letter in a number
// always was.
TEST_F(Card1Test, AxisWordsInColumns62To75) {
  struct Case {
    const char* columns;  // from column 62
    bool log_x, log_y;
  };
  // Blanks and letter case are ignored in the word field, and X and Y may come in either order.
  // Digits or a blank field leave both axes linear.
  const Case read[] = {
      {"99999999999999", false, false}, {"", false, false},   {"LOG Y", false, true},
      {"  log x", true, false},         {"L O G YX", true, true}, {"LOGXY", true, true},
  };
  for (const Case& c : read) {
    SCOPED_TRACE(c.columns);
    // SCALE 1 and FINC 5 keep clear of the SCALE-0 refusal. FINC and KPLOT are checked to show the
    // word field shifts neither field around it.
    const Card1 c1 = read_one(card({{11, "1."}, {41, "5"}, {62, c.columns}, {76, "2"}}));
    EXPECT_EQ(c1.log_x, c.log_x);
    EXPECT_EQ(c1.log_y, c.log_y);
    EXPECT_FLOAT_EQ(c1.finc, 5.f);
    EXPECT_EQ(c1.kplot, 2);  // the field after the words is read as ever
  }
  // The refused forms are LOG with no axis, an unknown letter, a repeated letter, another word,
  // and a number before LOG. Each ends with 134, and the message gives columns starting in the
  // 60s.
  for (const char* bad : {"LOG", "LOG Z", "LOG YY", "LIN Y", "1 LOG Y"}) {
    SCOPED_TRACE(bad);
    deck({card({{62, bad}})});
    Card1 c1;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(status_of([&] { read_card1(c1, pppp, arbi); }), 134);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 1, columns 6"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace kestrel
