// The deck checker on decks that show each warning and each refusal, and
// on clean decks that must pass without a word.
#include "deck/deck_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/card_text.h"

namespace kestrel {
namespace {

using testing::card;
using Deck = std::vector<std::string>;

// Card 1 with SCALE, FLO -50, FHI 50, FINC and 0.000 in ten-column fields from column 11, and the
// switches from column 76. Passing "" as scale leaves columns 11-20 blank, which is how the
// refusal cases ask for SCALE 0.
std::string card1(const std::string& switches, const std::string& finc = "    10.000",
                  const std::string& scale = "     1.000") {
  return card({{1, "WAVE"}, {11, scale}, {21, "   -50.000"}, {31, "    50.000"},
               {41, finc}, {51, "     0.000"}, {76, switches}});
}
// Card 2 with an x label in field 1-20, the x range 0 to 390, a y label in field 41-60, and the y
// range 0 to 2900.
const std::string kCard2 = card({{3, "DAY"}, {21, "       0.0"}, {31, "     390.0"},
                                 {41, "  HEIGHT (M)"}, {61, "       0.0"}, {71, "    2900.0"}});
const std::string kCard3 = "WAVE SECTION";
// The pattern card: a 1 in column 11, NPATS 3 in 12-15, and IPAT(1..3) in five-column fields
// 16-20, 21-25 and 26-30.
const std::string kPattern3 = card({{11, "1"}, {12, "   3"}, {16, "  124  121  118"}});
// CLEV(1) -10 in columns 11-20 and CLEV(2) 10 in 21-30. NPATS 3 bands take exactly these 2 limits.
const std::string kLimits2 = card({{11, "     -10.0"}, {21, "      10.0"}});

Deck lines_plot() { return {card1("0 0 0"), kCard2, kCard3}; }
// KPLOT 2 makes a run read the pattern card and the limits card after the title; without them the
// deck is refused with KESTREL -105.
Deck shaded_plot() { return {card1("2 0 0"), kCard2, kCard3, kPattern3, kLimits2}; }

Deck with(Deck d, std::size_t at, const std::string& line) {
  d[at] = line;
  return d;
}
// Appends lines, which makes two-plot decks or a trailing blank line.
Deck plus(Deck d, const std::vector<std::string>& more) {
  d.insert(d.end(), more.begin(), more.end());
  return d;
}

// Each deck must give exit status 0 and no "warning:" in its listing.
TEST(DeckCheck, CleanDecksPassWithoutAWord) {
  // The card's limits have no effect under SCALE 0, and none without contours.
  const std::string automatic = card({{21, "    50.000"}, {31, "   -50.000"}, {76, "0 0 0"}});
  const std::string no_lines =
      card({{11, "     1.000"}, {21, "    50.000"}, {31, "   -50.000"}, {76, "4 0 0"}});
  // "0" has no decimal point, but it reads as 0 either way, so unlike 12345 it draws no
  // implied-decimals warning.
  const std::string zero_limit = card({{11, "     -10.0"}, {21, "         0"}});
  for (const Deck& d :
       {lines_plot(), shaded_plot(), plus(lines_plot(), shaded_plot()),
        with(lines_plot(), 0, automatic), with(lines_plot(), 0, no_lines),
        with(shaded_plot(), 4, zero_limit),
        plus(Deck{card1("0 0 0", "    -3.000")},
             {kCard2, kCard3,
              card({{11, "     -10.0"}, {21, "       0.0"}, {31, "      10.0"}})})}) {
    // The last deck has FINC -3 and is followed by a card of levels -10, 0 and 10. The same card 1
    // without that fourth card is refused with a read error.
    const DeckCheck c = check_deck(d, "deck");
    EXPECT_EQ(c.exit_status(), 0) << c.listing;
    EXPECT_EQ(c.listing.find("warning:"), std::string::npos) << c.listing;
  }
}

// A pressure section with the surface at the bottom, rows even in
// log-pressure: reversed, logarithmic y.
TEST(DeckCheck, LogarithmicReversedAxisIsClean) {
  // LOG Y at column 62, and the y range from 1000 down to 10 is reversed. Both ends are above 0,
  // so there is no warning.
  const Deck d = {card({{11, "     1.000"}, {41, "    10.000"}, {62, "LOG Y"}, {76, "0"}}),
                  card({{1, "LATITUDE (DEG N)"}, {21, "       -90"}, {31, "        90"},
                        {41, "PRESSURE (HPA)"}, {61, "      1000"}, {71, "        10"}}),
                  kCard3};
  const DeckCheck c = check_deck(d, "deck");
  EXPECT_EQ(c.exit_status(), 0) << c.listing;
  EXPECT_NE(c.listing.find("AXES       62-75   LOG Y"), std::string::npos) << c.listing;
}

// Each field is listed by name, its columns and the value as read, for example "NPATS 12-15 3".
TEST(DeckCheck, ShowsEachFieldAsTheProgramReadsIt) {
  const DeckCheck c = check_deck(shaded_plot(), "deck");
  for (const char* shown : {"plot 1", " line 1: card 1", "SCALE      11-20   1",
                            "KPLOT      76-76   2", "XLABEL     1-20    \"  DAY", 
                            "NPATS      12-15   3", "IPAT(2)    21-25   121",
                            "CLEV(2)    21-30   10", "IPAT(3)    26-30   118"})
    EXPECT_NE(c.listing.find(shown), std::string::npos) << shown << "\n" << c.listing;
}

struct Case {
  const char* what;
  Deck deck;
  int exit_status;
  const char* said;
};

TEST(DeckCheck, WarnsAboutWhatUsuallyGoesWrong) {
  // A SCALE of ten columns starting at 12 ends at column 21, which is inside FLO. The UTF-8 case
  // puts its first non-ASCII byte at column 8, right after "  TEMP ". The blank trailing line
  // gives status 2, not 1.
  const Case cases[] = {
      {"tab", with(lines_plot(), 2, "WAVE\tSECTION"), 1, "line 3: a tab in column 5"},
      {"UTF-8",
       with(lines_plot(), 1,
            "  TEMP \xC2\xB0"
            "C" +
                kCard2.substr(10)),
       1, "line 2: a byte outside ASCII in column 8"},
      {"long line", with(lines_plot(), 2, std::string(81, 'T')), 1, "81 columns"},
      {"shifted field", with(lines_plot(), 0, card({{12, "     1.000"}, {76, "0 0 0"}})), 1,
       "digits run across columns 20 and 21 (SCALE | FLO)"},
      {"implied decimals", with(shaded_plot(), 4, card({{11, "     12345"}, {21, "      10.0"}})),
       1, "CLEV(1) '     12345' has no decimal point: G10.4 reads it as 1.2345"},
      {"code past NPATS",
       with(shaded_plot(), 3, card({{11, "1"}, {12, "   3"}, {16, "  124  121  118  115"}})), 1,
       "IPAT(4) is given, but NPATS is 3: it is not used"},
      {"blank code", with(shaded_plot(), 3, card({{11, "1"}, {12, "   3"}, {16, "  124  121"}})), 1,
       "IPAT(3) is blank and reads as 0, but NPATS is 3"},
      {"limit past NPATS-1",
       with(shaded_plot(), 4, card({{11, "     -10.0"}, {21, "      10.0"}, {31, "      20.0"}})),
       1, "CLEV(3) is given, but NPATS 3 bands take 2 limits"},
      {"FHI below FLO",
       with(lines_plot(), 0,
            card({{11, "     1.000"},
                  {21, "    50.000"},
                  {31, "   -50.000"},
                  {41, "    10.000"},
                  {76, "0 0 0"}})),
       1, "line 1: FHI -50 is below FLO 50: the levels asked for are not drawn; swap them"},
      {"FHI below FLO, shaded",
       with(shaded_plot(), 0,
            card({{11, "     1.000"},
                  {21, "    50.000"},
                  {31, "   -50.000"},
                  {41, "    10.000"},
                  {76, "2 0 0"}})),
       1, "FHI -50 is below FLO 50"},
      {"IANN past its table", with(lines_plot(), 0, card1("0 7 0")), 1, "IANN 7 is outside"},
      {"IHL past its table", with(lines_plot(), 0, card1("0 0 3")), 1, "IHL 3 is outside"},
      {"log axis at 0",
       {card({{11, "     1.000"}, {41, "    10.000"}, {62, "LOG XY"}, {76, "0"}}), kCard2, kCard3},
       1,
       "LOG X with XMIN or XMAX not above 0"},
      {"blank trailing line", plus(lines_plot(), {""}), 2,
       "line 4: blank lines at the end of the deck"},
  };
  // Each case needs its exit status and its text in the listing.
  for (const Case& k : cases) {
    const DeckCheck c = check_deck(k.deck, "deck");
    EXPECT_EQ(c.exit_status(), k.exit_status) << k.what << "\n" << c.listing;
    EXPECT_NE(c.listing.find(k.said), std::string::npos) << k.what << "\n" << c.listing;
  }
}

// Each case must exit with status 2. Card 1 with FINC -30 is refused with KESTREL -5 in a line
// plot and KESTREL -4 in a shaded one. The misspelt axis words are quoted with their blanks
// removed ('LOGZ').
TEST(DeckCheck, RefusesWhatARunWouldEndOn) {
  const Case cases[] = {
      {"empty deck", {}, 2, "KESTREL -1"},
      {"ends at card 2", {card1("0 0 0")}, 2, "KESTREL -2"},
      {"ends at card 3", {card1("0 0 0"), kCard2}, 2, "KESTREL -3"},
      {"SCALE 0 and FINC < 0", with(lines_plot(), 0, card1("0 0 0", "    -5.000", "")), 2,
       "KESTREL -100"},
      {"too many levels", with(lines_plot(), 0, card1("0 0 0", "   -30.000")), 2, "KESTREL -5"},
      {"too many levels, shaded", with(shaded_plot(), 0, card1("2 0 0", "   -30.000")), 2,
       "KESTREL -4"},
      {"NPATS 30", with(shaded_plot(), 3, card({{11, "1"}, {12, "  30"}})), 2, "KESTREL -6"},
      {"fill code 500",
       with(shaded_plot(), 3, card({{11, "1"}, {12, "   3"}, {16, "  124  500  118"}})), 2,
       "fill code 500 of band 2"},
      {"no pattern card", {card1("2 0 0"), kCard2, kCard3}, 2, "KESTREL -105"},
      {"no level card", {card1("0 0 0", "    -3.000"), kCard2, kCard3}, 2, "read error"},
      {"letters in a number", with(lines_plot(), 0, card({{11, "     1.0x0"}})), 2,
       "line 1, columns 11-20: cannot read"},
      {"axis words misspelt", with(lines_plot(), 0, card({{62, "LOG Z"}})), 2,
       "line 1, columns 62-75: 'LOGZ' is not LOG X, LOG Y or LOG XY"},
  };
  // The listing must contain the refusal text, whether it is a KESTREL code or the field's
  // columns.
  for (const Case& k : cases) {
    const DeckCheck c = check_deck(k.deck, "deck");
    EXPECT_EQ(c.exit_status(), k.exit_status) << k.what << "\n" << c.listing;
    EXPECT_NE(c.listing.find(k.said), std::string::npos) << k.what << "\n" << c.listing;
  }
}

}  // namespace
}  // namespace kestrel
