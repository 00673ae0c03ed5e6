// Decks edited by field name: each value lands in its field's columns as
// the card reader takes it back, every other byte of the deck stays, and a
// value that does not fit or that the deck's rules refuse leaves the deck
// as it was, naming the field and the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "deck/card_edit.h"
#include "deck/deck_check.h"
#include "support/card_text.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

using testing::card;

// A line plot and a shaded plot of three bands; the line ends differ, the
// last line has none, and a tab sits in plot 1's title.
std::string deck() {
  return card({{1, "WAVE"}, {19, "1."}, {27, "-50."}, {38, "50."}, {48, "10."}, {76, "0 0 0"}}) +
         "\n" +
         card({{3, "DAY"},
               {29, "0."},
               {37, "390."},
               {41, "HEIGHT (M)"},
               {69, "0."},
               {76, "2900."}}) +
         "\r\n" + "TITLE\tONE\n" + card({{1, "SHADE"}, {19, "1."}, {48, "10."}, {76, "2"}}) + "\n" +
         card({{3, "DAY"}, {29, "0."}, {37, "390."}, {41, "HEIGHT"}, {69, "0."}, {76, "2900."}}) +
         "\n" + "TITLE TWO\n" + card({{11, "1"}, {15, "3"}, {20, "1"}, {25, "2"}, {30, "3"}}) +
         "\n" + card({{16, "-10."}, {26, "10."}});
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    v.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return v;
}

struct EditCase {
  std::vector<std::string> sets;
  int line;             // 1-based line the edit changes; 0 when refused
  std::string columns;  // what the line holds afterwards from column `first`
  int first;
  std::string refusal;  // a part of the refusal
};

TEST(CardEdit, SetsTheFieldOrRefusesWithTheFieldAndTheReason) {
  const EditCase cases[] = {
      // Fits.
      {{"1:IANN=2"}, 1, " 2", 77, ""},
      {{"1:iann=-1"}, 1, "-1", 77, ""},
      {{"2:KPLOT=3"}, 4, "3", 76, ""},
      {{"1:YLABEL=DEPTH (M)"}, 2, "DEPTH (M)           ", 41, ""},
      {{"1:FHI=40"}, 1, "       40.", 31, ""},
      {{"1:SCALE=1E3"}, 1, "      1.E3", 11, ""},
      {{"2:CLEV(1)=5"}, 8, "        5.", 11, ""},  // no implied decimals
      {{"2:IPAT(3)=420"}, 7, "  420", 26, ""},
      {{"1:TITLE=DEPTH SECTION"}, 3, "DEPTH SECTION" + std::string(67, ' '), 1, ""},
      {{"1:IANN=2", "1:IHL=-1"}, 1, " 2-1", 77, ""},
      // Refusals by the field's own rule.
      {{"1:IANN=12"}, 0, "", 0, "plot 1, IANN: 12 is outside -9 to 5"},
      {{"1:KPLOT=10"}, 0, "", 0, "plot 1, KPLOT: 10 is outside 0 to 9"},
      {{"1:KPLOT=2.5"}, 0, "", 0, "plot 1, KPLOT: '2.5' is not a whole number"},
      {{"1:FLO=ten"}, 0, "", 0, "plot 1, FLO: 'ten' is not a number"},
      {{"1:FLO=nan"}, 0, "", 0, "plot 1, FLO: 'nan' is not a number"},
      {{"1:FLO=-12345678.9"},
       0,
       "",
       0,
       "plot 1, FLO: '-12345678.9' does not fit (columns 21-30, 10 wide)"},
      {{"1:YLABEL=A LABEL OF TWENTY-ONE"}, 0, "", 0, "more than fit (columns 41-60, 20 wide)"},
      {{"1:XLABEL=TAB\tHERE"}, 0, "", 0, "outside printable ASCII"},
      {{"2:IPAT(2)=421"}, 0, "", 0, "plot 2, IPAT(2): 421 is outside 0 to 420"},
      {{"2:NPATS=29"}, 0, "", 0, "plot 2, NPATS: 29 is outside 1 to 28"},
      {{"1:NOPE=1"}, 0, "", 0, "plot 1, NOPE: no such field; plot 1 has SCALE FLO"},
      {{"1:IPAT(1)=3"}, 0, "", 0, "plot 1, IPAT(1): no such field"},
      {{"3:IANN=1"}, 0, "", 0, "plot 3, IANN: the deck holds 2 plots"},
      // Refusals by the deck's rules on the edited deck.
      {{"1:FHI=-60"}, 0, "", 0, "FHI -60 is below FLO -50"},
      {{"1:SCALE=0", "1:FINC=-2"}, 0, "", 0, "a run would end on the deck"},
      {{"1:KPLOT=2"},
       0,
       "",
       0,
       "plot 1, KPLOT=2: a run would end on the deck: line 4, columns 16-20"},
      {{"2:NPATS=8"},
       0,
       "",
       0,
       "plot 2, NPATS=8: a run would end on the deck: line 8, columns 16-20"},
      {{"2:IPAT(5)=1"}, 0, "", 0, "IPAT(5) is given, but NPATS is 3"},
      {{"1:TITLE=TIME: 1200 UTC"}, 0, "", 0, "holds a colon"},
      // The second edit refused: the first is not kept either.
      {{"1:IANN=2", "1:IANN=9"}, 0, "", 0, "plot 1, IANN: 9 is outside -9 to 5"},
  };
  const std::string before = deck();
  ASSERT_FALSE(check_deck(lines_of(before), "deck").refused);
  for (const EditCase& c : cases) {
    std::vector<FieldEdit> edits;
    std::string what;
    for (const std::string& s : c.sets) {
      FieldEdit e;
      ASSERT_EQ(parse_field_edit(s, e), "") << s;
      edits.push_back(e);
      what += s + " ";
    }
    SCOPED_TRACE(what);
    const EditedDeck d = edit_deck(before, edits);
    if (c.line == 0) {
      EXPECT_NE(d.refusal.find(c.refusal), std::string::npos) << d.refusal;
      EXPECT_EQ(d.text, before);
      continue;
    }
    ASSERT_EQ(d.refusal, "");
    // Every byte but the field's columns is kept, line ends included.
    std::string expected = before;
    std::size_t at = 0;
    for (int l = 1; l < c.line; ++l) at = before.find('\n', at) + 1;
    // A short line grows to the field's last column.
    const std::size_t from = at + static_cast<std::size_t>(c.first - 1);
    const std::size_t end = before.find_first_of("\r\n", at);
    expected.replace(from, std::min(c.columns.size(), end - from), c.columns);
    EXPECT_EQ(d.text, expected);
  }
}

TEST(CardEdit, AValueBeyondAShortLinePadsItWithBlanks) {
  FieldEdit e;
  ASSERT_EQ(parse_field_edit("2:TITLE=PLOT TWO", e), "");
  const EditedDeck d = edit_deck(deck(), {e});
  ASSERT_EQ(d.refusal, "");
  EXPECT_NE(d.text.find("\nPLOT TWO" + std::string(72, ' ') + "\n"), std::string::npos);
}

TEST(CardEdit, EditsThatAreNotPlotNameValue) {
  for (const char* bad : {"IANN=2", "0:IANN=2", "x:IANN=2", "2:=1", "2:IANN", "2=IANN:1"}) {
    FieldEdit e;
    EXPECT_NE(parse_field_edit(bad, e), "") << bad;
  }
}

TEST(CardEdit, ShowsEachFieldByNameWithItsColumns) {
  std::string refusal;
  const std::string shown = show_plot_fields(deck(), 2, refusal);
  EXPECT_EQ(refusal, "");
  EXPECT_NE(shown.find("  KPLOT = 2  (column 76) "), std::string::npos) << shown;
  EXPECT_NE(shown.find("  YLABEL = \"HEIGHT\"  (columns 41-60) "), std::string::npos);
  EXPECT_NE(shown.find("  IPAT(3) = 3  (columns 26-30) "), std::string::npos);
  EXPECT_NE(shown.find("  CLEV(2) = 10  (columns 21-30) "), std::string::npos);
  show_plot_fields(deck(), 3, refusal);
  EXPECT_EQ(refusal, "plot 3: the deck holds 2 plots");
}

TEST(CardEdit, TheFileIsRewrittenWholeOrLeftAsItWas) {
  testing::TempDir dir;
  const std::string before = deck();
  testing::spit("deck", before);
  EXPECT_EQ(edit_deck_file("deck", {"1:IANN=12"}), 2);
  EXPECT_EQ(testing::slurp("deck"), before);
  EXPECT_EQ(edit_deck_file("deck", {"1:IANN"}), 2);
  EXPECT_EQ(testing::slurp("deck"), before);
  EXPECT_EQ(edit_deck_file("deck", {"1:IANN=2", "2:IHL=-1"}), 0);
  const std::string after = testing::slurp("deck");
  EXPECT_EQ(after.size(), before.size() + 4) << "line 4 reaches column 80";
  EXPECT_NE(after, before);
  EXPECT_EQ(edit_deck_file("no-such-deck", {"1:IANN=2"}), 1);
  EXPECT_EQ(show_deck_plot("deck", "2"), 0);
  EXPECT_EQ(show_deck_plot("deck", "two"), 2);
}

}  // namespace
}  // namespace kestrel
