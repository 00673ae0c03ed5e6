// The pattern and shading-level cards of the shaded kinds, and the explicit
// level cards.
#include <algorithm>
#include <cstdio>
#include <string>

#include "deck/cards.h"
#include "driver/card_deck.h"
#include "deck/shading_cards.h"

namespace kestrel {
namespace {

using testing::card;
using testing::status_of;

// Right-justifies v in five columns, the width of one fill code on a pattern card.
std::string i5(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%5d", v);
  return b;
}

// Pattern cards for NPATS bands, band k with fill code 100 + k.
std::vector<std::string> pattern_cards(int npats) {
  std::vector<std::string> cards;
  // The `first == 1` test writes one card even for a count of 0 or below, so those refusals can be
  // tested. Each card holds seven codes, so NPATS 8 gives two cards, and the codes past NPATS on
  // the last card are written too.
  for (int first = 1; first == 1 || first <= npats; first += 7) {
    // The first card has a 1 in column 11 and NPATS in columns 12-15; substr(1) trims the
    // five-column value to those four. Later cards start with 15 blank columns instead.
    std::string c = first == 1 ? card({{11, "1"}, {12, i5(npats).substr(1)}})
                               : std::string(15, ' ');
    for (int k = first; k < first + 7; ++k) c += i5(100 + k);
    cards.push_back(c);
  }
  return cards;
}

// Shading-level cards: limit i is i + 0.25; a card's fields past NPATS - 1
// hold 9.5, which must not be read.
std::vector<std::string> level_cards(int npats) {
  std::vector<std::string> cards;
  // Each card has ten blank columns and then seven ten-column fields written with a point. NPATS 1
  // still gets one card, whose only field holds 9.5.
  for (int first = 1; first <= npats; first += 7) {
    std::string c(10, ' ');
    for (int i = first; i < first + 7; ++i) {
      char b[16];
      std::snprintf(b, sizeof b, "%10.2f", i <= npats - 1 ? i + 0.25 : 9.5);
      c += b;
    }
    cards.push_back(c);
  }
  return cards;
}

class ShadingCardsTest : public testing::DriverTest {
 protected:
  // The deck is the pattern cards, then the level cards, then `extra`, which is a card that must
  // be left unread.
  void shading_deck(int npats, std::vector<std::string> extra = {"NEXT CARD"}) {
    auto cards = pattern_cards(npats);
    for (auto& c : level_cards(npats)) cards.push_back(c);
    for (auto& c : extra) cards.push_back(c);
    deck(cards);
  }
};

struct BandCase {
  int npats;
  int pattern_cards;
  int level_cards;
};

// Each card kind takes one card per seven bands. The line number on unit 5 counts the cards
// consumed, so the trailing NEXT CARD shows nothing is read ahead.
TEST_F(ShadingCardsTest, BandCountDecidesTheCardsRead) {
  const BandCase cases[] = {{1, 1, 1},   {7, 1, 1},   {8, 2, 2},  {14, 2, 2},
                            {15, 3, 3},  {21, 3, 3},  {22, 4, 4}, {28, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.npats);
    fillcb = Fillcb{};
    fresh_listing();
    shading_deck(c.npats);
    read_shading_cards(fillcb, whitfg);
    EXPECT_EQ(units::line_number(5), c.pattern_cards + c.level_cards);
    EXPECT_EQ(fillcb.npats, c.npats);
    for (int k = 1; k <= c.npats; ++k) EXPECT_EQ(fillcb.ipat[k - 1], 100 + k) << k;
    for (int i = 1; i <= c.npats - 1; ++i)
      EXPECT_FLOAT_EQ(fillcb.clev[i - 1], i + 0.25f) << i;
    // The limits past NPATS-1 keep their values.
    for (int i = c.npats; i <= 26; ++i)
      EXPECT_FLOAT_EQ(fillcb.clev[i - 1], i * 1.0e37f) << i;
    // Echoes: the pattern card with seven entries, the limits seven a line.
    const auto lines = listing();
    // The listing holds the pattern echo plus one line per seven limits, with at least one: NPATS
    // 8 has 7 limits and one line, 15 has 14 limits and two, and 1 has none but still one line.
    ASSERT_EQ(lines.size(), 1u + std::max(1, (c.npats - 1 + 6) / 7));
    // Only the first card is echoed: the 1 and NPATS, then its seven codes, whatever the band
    // count.
    EXPECT_EQ(lines[0], "          1" + i5(c.npats).substr(1) +
                            "  101  102  103  104  105  106  107");
  }
}

// With eight bands, the seven limits fill one echo line, each with three decimals, and the line
// ends in blanks.
TEST_F(ShadingCardsTest, EchoOfEightBands) {
  shading_deck(8);
  read_shading_cards(fillcb, whitfg);
  EXPECT_EQ(listing(),
            (std::vector<std::string>{
                "          1   8  101  102  103  104  105  106  107",
                "           1.250     2.250     3.250     4.250     5.250"
                "     6.250     7.250    "}));
}

// One band has no limit. The level card is still read and its 9.5 ignored, CLEV(1) keeps its 1e37,
// and the echo line is ten blanks.
TEST_F(ShadingCardsTest, OneBandHasNoLimitAndEchoesTheEmptyLine) {
  shading_deck(1);
  read_shading_cards(fillcb, whitfg);
  const auto lines = listing();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], std::string(10, ' '));
  EXPECT_FLOAT_EQ(fillcb.clev[0], 1.0e37f);
}

// NPATS 3 means two limits are read. A limit with no point gets four implied decimals, so 12345
// becomes 1.2345, while a written point as in 12.5 wins over them.
TEST_F(ShadingCardsTest, LimitsHaveFourImpliedDecimals) {
  deck({card({{11, "1"}, {12, "   3"}, {16, "    1    2    3"}}),
        card({{11, "     12345"}, {21, "      12.5"}})});
  read_shading_cards(fillcb, whitfg);
  EXPECT_FLOAT_EQ(fillcb.clev[0], 1.2345f);
  EXPECT_FLOAT_EQ(fillcb.clev[1], 12.5f);
}

// A deck that read_shading_cards refuses, and the first listing line it must write.
struct RefusedCase {
  std::vector<std::string> cards;
  std::string message;
};

// A count of 0, -3 or 29, or a refused fill code in a band within NPATS, ends the run with 134,
// and the termination line's status field reads -6.
TEST_F(ShadingCardsTest, PatternCardOutsideTheRecordIsRefused) {
  std::vector<std::string> twenty_nine = pattern_cards(29);
  std::vector<std::string> bad_band_9 = pattern_cards(9);
  // Card 2 starts with 15 blank columns, so characters 20-24 are band 9, the second field on it.
  bad_band_9[1].replace(20, 5, "  421");  // IPAT(9)
  std::vector<std::string> bad_band_3 = pattern_cards(7);
  // Card 1's codes also start after 15 columns, so characters 25-29 are band 3.
  bad_band_3[0].replace(25, 5, "   -1");  // IPAT(3)
  const RefusedCase cases[] = {
      {pattern_cards(0), " INVALID PATTERN CARD, NPATS=           0"},
      {pattern_cards(-3), " INVALID PATTERN CARD, NPATS=          -3"},
      {twenty_nine, " INVALID PATTERN CARD, NPATS=          29"},
      {bad_band_9, " INVALID FILL CODE         421 IN BAND           9"},
      {bad_band_3, " INVALID FILL CODE          -1 IN BAND           3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    fresh_listing();
    deck(c.cards);
    EXPECT_EQ(status_of([&] { read_shading_cards(fillcb, whitfg); }), 134);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.message);
    EXPECT_EQ(lines.back().substr(96), "      -6");
  }
}

// Band 9's 999 sits on the card but past NPATS 8. It is stored in IPAT(9) without being checked,
// and the run goes on.
TEST_F(ShadingCardsTest, FillCodesPastTheBandCountAreNotLookedAt) {
  auto cards = pattern_cards(8);
  cards[1].replace(20, 5, "  999");  // IPAT(9), not a band of this plot
  for (auto& c : level_cards(8)) cards.push_back(c);
  deck(cards);
  read_shading_cards(fillcb, whitfg);
  EXPECT_EQ(fillcb.npats, 8);
  EXPECT_EQ(fillcb.ipat[8], 999);
}

// The fourth card holds IPAT(22..NPATS) only: what follows IPAT(NPATS) is
// not read, and the codes an earlier plot left above NPATS stay (the band
// above the last limit is filled with IPAT(NPATS+1)).
TEST_F(ShadingCardsTest, FourthPatternCardReadsOnlyUpToNpats) {
  // IPAT(23..28) are filled with 122..127, standing in for what an earlier plot left.
  for (int k = 23; k <= 28; ++k) fillcb.ipat[k - 1] = 100 + k - 1;
  auto cards = pattern_cards(22);
  // The fourth card holds band 22's code followed by text that must not reach IPAT(23).
  cards[3] = std::string(15, ' ') + i5(150) + "  not read";
  for (auto& c : level_cards(22)) cards.push_back(c);
  deck(cards);
  read_shading_cards(fillcb, whitfg);
  EXPECT_EQ(fillcb.npats, 22);
  EXPECT_EQ(fillcb.ipat[21], 150);
  for (int k = 23; k <= 28; ++k) EXPECT_EQ(fillcb.ipat[k - 1], 100 + k - 1) << k;
}

TEST_F(ShadingCardsTest, EndOfDeckWithinTheCards) {
  struct EndCase {
    const char* what;
    std::vector<std::string> cards;
    int status;
  };
  auto eight = pattern_cards(8);
  // Running out of cards before the pattern cards, between them, or at the first level card ends
  // the run with status 0 and a termination line ending in -105.
  const EndCase cases[] = {
      {"at pattern card 1", {}, 0},
      {"at pattern card 2", {eight[0]}, 0},
      {"at the first level card", eight, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_listing();
    deck(c.cards);
    EXPECT_EQ(status_of([&] { read_shading_cards(fillcb, whitfg); }), c.status);
    const auto lines = listing();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(96), "    -105");
  }
}

TEST_F(ShadingCardsTest, EndOfDeckAtALaterLevelCardIsAReadError) {
  auto cards = pattern_cards(8);
  cards.push_back(level_cards(8)[0]);
  deck(cards);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(status_of([&] { read_shading_cards(fillcb, whitfg); }), 134);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cards, line 4"), std::string::npos) << err;
  // Outside pxit: only the pattern echo, no termination line.
  EXPECT_EQ(listing().size(), 1u);
}

// The explicit-level tests need nothing beyond the shared DriverTest fixture.
class ExplicitLevelsTest : public testing::DriverTest {};

// Card k holds 10k + m in field m.
std::vector<std::string> explicit_cards(int n) {
  std::vector<std::string> cards;
  for (int k = 1; k <= n; ++k) {
    std::string c = "LEVELS    ";
    for (int m = 1; m <= 7; ++m) {
      char b[16];
      std::snprintf(b, sizeof b, "%10d", 10 * k + m);
      c += b;
    }
    cards.push_back(c);
  }
  return cards;
}

// NREQ levels take ceil(NREQ/7) cards, each read whole: all seven fields are stored even past
// NREQ, and slots past the last card stay 0. NARB is set to NREQ.
TEST_F(ExplicitLevelsTest, OneCardPerSevenLevelsEachReadWhole) {
  const std::pair<int, int> cases[] = {{1, 1}, {5, 1}, {7, 1}, {8, 2},
                                       {14, 2}, {15, 3}, {28, 4}};
  for (const auto& [nreq, cards] : cases) {
    SCOPED_TRACE(nreq);
    arbi = Arbi{};
    arbi.nreq = nreq;
    auto deck_cards = explicit_cards(cards);
    deck_cards.push_back("NEXT PLOT");
    deck(deck_cards);
    read_explicit_levels(arbi, false);
    EXPECT_EQ(arbi.narb, nreq);
    EXPECT_EQ(units::line_number(5), cards);
    for (int k = 1; k <= cards; ++k)
      for (int m = 1; m <= 7; ++m)
        EXPECT_EQ(arbi.arb[(k - 1) * 7 + m - 1], 10.f * k + m);
    for (int s = cards * 7; s < 28; ++s) EXPECT_EQ(arbi.arb[s], 0.f);
  }
}

// With NREQ 0 no card is read and NARB keeps its 6.
TEST_F(ExplicitLevelsTest, NoRequestReadsNothingAndKeepsNarb) {
  arbi.narb = 6;
  deck({"NEXT PLOT"});
  read_explicit_levels(arbi, true);
  EXPECT_EQ(arbi.narb, 6);
  EXPECT_EQ(units::line_number(5), 0);
}

// Explicit levels have no implied decimals, so 12345 stays 12345 where a shading limit would be
// 1.2345.
TEST_F(ExplicitLevelsTest, LevelsAreWholeNumbersWithoutAPoint) {
  arbi.nreq = 2;
  deck({card({{11, "     12345"}, {21, "      -2.5"}})});
  read_explicit_levels(arbi, false);
  EXPECT_FLOAT_EQ(arbi.arb[0], 12345.f);
  EXPECT_FLOAT_EQ(arbi.arb[1], -2.5f);
}

TEST_F(ExplicitLevelsTest, MoreThan28LevelsEndTheRun) {
  // Thirty levels do not fit the 28 slots. The run ends before any card is read, and the status
  // field reads -5 unshaded and -4 shaded.
  const std::pair<bool, const char*> cases[] = {{false, "      -5"}, {true, "      -4"}};
  for (const auto& [shaded, tail] : cases) {
    SCOPED_TRACE(shaded);
    fresh_listing();
    arbi.nreq = 30;
    deck(explicit_cards(5));
    EXPECT_EQ(status_of([&] { read_explicit_levels(arbi, shaded); }), 134);
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " TOO MANY CONTOUR LEVELS, NPATS=          30");
    EXPECT_EQ(lines[1].substr(96), tail);
    EXPECT_EQ(units::line_number(5), 0);
  }
}

TEST_F(ExplicitLevelsTest, EndOfDeckAtALevelCardIsAReadError) {
  arbi.nreq = 9;
  deck(explicit_cards(1));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(status_of([&] { read_explicit_levels(arbi, false); }), 134);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cards, line 2"), std::string::npos) << err;
  EXPECT_TRUE(listing().empty());
}

}  // namespace
}  // namespace kestrel
