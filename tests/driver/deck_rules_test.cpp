// One set of rules for the deck: each bad deck fed to the run's card
// reading (in the order the plot loop reads the cards) and to the deck
// checker ends the same way; and the field names of the rules cover each
// card's layout exactly.
#include <optional>
#include <string>
#include <vector>

#include "deck/card_rules.h"
#include "deck/deck_check.h"
#include "deck/plot_cards.h"
#include "deck/shading_cards.h"
#include "driver/card_deck.h"
#include "io/layout.h"

namespace kestrel {
namespace {

using testing::card;

// Card 1 with SCALE, FINC and KPLOT; FLO 0 and FHI 10.
std::string card1(const char* scale, const char* finc, const char* kplot) {
  // Each pair sets a column and its text; an empty SCALE string leaves that field blank, and the
  // table expects such a card to end the run like SCALE 0.
  return card({{1, "CARD1"}, {11, scale}, {31, "10."}, {41, finc}, {76, kplot}});
}
const std::string kCard2 = card({{1, "X"}, {29, "1."}, {41, "Y"}, {79, "1."}});
const std::string kTitle = "TITLE";
// The caller's fill codes sit after the two fixed fields at columns 11 and 12, so the table puts
// them from column 20 on; NPATS is kept as text so that an unreadable count like "A" can be
// written.
std::string pattern(const char* npats, std::vector<std::pair<int, std::string>> codes) {
  codes.insert(codes.begin(), {{11, "1"}, {12, npats}});
  return card(codes);
}
const std::string kLimits = card({{11, "1."}, {21, "2."}, {31, "3."}});
// Two values, matching the FINC of -2 in the "explicit levels read" case; with FINC -3 and no such
// card the deck ends at the level card.
const std::string kLevels = card({{11, "1."}, {21, "2."}});

class DeckRulesTest : public testing::DriverTest {
 protected:
  // The end the run takes on the deck: what the plot loop reads of each
  // plot, nothing drawn. nullopt when the deck ends normally after a plot.
  std::optional<End> end_of_run(const std::vector<std::string>& lines) {
    // Reading stops at the title card and the cards after it; no field file is opened and nothing
    // is drawn, so only the card rules decide the end.
    deck(lines);
    Card1 c1;
    Card2 c2;
    Card3 c3;
    int plots = 0;
    try {
      while (read_card1(c1, pppp, arbi)) {
        ++plots;
        read_card2(c2);
        read_card3(c3);
        // Shading cards are read only for KPLOT 2 and 3, and level cards only for KPLOT 0 to 3, so
        // KPLOT 5 with FINC -40 reads no further card and ends normally.
        const bool shaded = c1.kplot == 2 || c1.kplot == 3;
        if (shaded) read_shading_cards(fillcb, whitfg);
        if (c1.kplot >= 0 && c1.kplot <= 3) read_explicit_levels(arbi, shaded);
      }
    } catch (const RunStop& stop) {
      return stop.end;
    } catch (const RunEnd& e) {
      EXPECT_EQ(e.exit_status, 134);
      return End::CardReadError;
    }
    // With no card 1 read at all, as in the empty deck, the end is NoPlot rather than a normal
    // end.
    if (plots == 0) return End::NoPlot;
    return std::nullopt;
  }
};

// An end of nullopt marks a deck that must run to completion, so good decks share the table with
// the bad ones.
struct BadDeck {
  const char* what;
  std::vector<std::string> lines;
  std::optional<End> end;
};

TEST_F(DeckRulesTest, TheRunAndTheCheckerEndEveryDeckAlike) {
  const std::string lines = card1("1.", "1.", "0");
  const std::string shaded = card1("1.", "1.", "2");
  const BadDeck decks[] = {
      {"a good line plot", {lines, kCard2, kTitle}, std::nullopt},
      {"a good shaded plot",
       {shaded, kCard2, kTitle, pattern("3", {{20, "1"}, {25, "2"}, {30, "3"}}), kLimits},
       std::nullopt},
      {"a code past NPATS is not read",
       {shaded, kCard2, kTitle, pattern("3", {{20, "1"}, {38, "999"}}), kLimits},
       std::nullopt},
      {"explicit levels read", {card1("1.", "-2", "0"), kCard2, kTitle, kLevels}, std::nullopt},
      {"KPLOT 5 reads no level card", {card1("1.", "-40", "5"), kCard2, kTitle}, std::nullopt},
      {"an empty deck", {}, End::NoPlot},
      {"SCALE 0 with FINC -5",
       {card1("0.", "-5", "0"), kCard2, kTitle},
       End::AutomaticScaleWithExplicitLevels},
      {"SCALE 0 with FINC -0.5",
       {card1("", "-0.5", "0"), kCard2, kTitle},
       End::AutomaticScaleWithExplicitLevels},
      {"SCALE 0 with FINC -5 on plot 2",
       {lines, kCard2, kTitle, card1("0.", "-5", "1")},
       End::AutomaticScaleWithExplicitLevels},
      {"NPATS 0", {shaded, kCard2, kTitle, pattern("0", {})}, End::BadPatternCard},
      {"NPATS 29", {shaded, kCard2, kTitle, pattern("29", {})}, End::BadPatternCard},
      {"fill code 421 in band 3",
       {shaded, kCard2, kTitle, pattern("3", {{28, "421"}}), kLimits},
       End::BadPatternCard},
      {"fill code -1 on pattern card 2",
       {shaded, kCard2, kTitle, pattern("10", {}), card({{29, "-1"}})},
       End::BadPatternCard},
      {"29 explicit levels, lines",
       {card1("1.", "-29", "1"), kCard2, kTitle},
       End::TooManyLevelsLines},
      {"29 explicit levels, shaded",
       {card1("1.", "-29", "3"), kCard2, kTitle, pattern("1", {}), ""},
       End::TooManyLevelsShaded},
      {"a FINC beyond any count",
       {card1("1.", "-1.E20", "0"), kCard2, kTitle},
       End::TooManyLevelsLines},
      {"the deck ends at card 2", {lines}, End::DeckEndsAtCard2},
      {"the deck ends at card 3", {lines, kCard2}, End::DeckEndsAtCard3},
      {"the deck ends at the pattern card", {shaded, kCard2, kTitle}, End::DeckEndsInShadingCards},
      {"the deck ends at pattern card 2",
       {shaded, kCard2, kTitle, pattern("9", {})},
       End::DeckEndsInShadingCards},
      {"the deck ends at shading-level card 1",
       {shaded, kCard2, kTitle, pattern("3", {})},
       End::DeckEndsInShadingCards},
      {"the deck ends at shading-level card 2",
       {shaded, kCard2, kTitle, pattern("9", {}), "", kLimits},
       End::CardReadError},
      {"the deck ends at a level card",
       {card1("1.", "-3", "0"), kCard2, kTitle},
       End::CardReadError},
      {"SCALE cannot be read", {card1("1.2.3", "1.", "0"), kCard2, kTitle}, End::CardReadError},
      {"KPLOT cannot be read", {card1("1.", "1.", "X"), kCard2, kTitle}, End::CardReadError},
      {"LOG names no axis",
       {card({{11, "1."}, {62, "LOG Z"}}), kCard2, kTitle},
       End::CardReadError},
      {"XMIN cannot be read", {lines, card({{21, "ONE"}}), kTitle}, End::CardReadError},
      {"NPATS cannot be read", {shaded, kCard2, kTitle, pattern("A", {})}, End::CardReadError},
      {"a limit cannot be read",
       {shaded, kCard2, kTitle, pattern("2", {}), card({{11, "1.x"}})},
       End::CardReadError},
  };
  for (const BadDeck& d : decks) {
    SCOPED_TRACE(d.what);
    // The run's end is taken first and then used as the expected end for the checker, so the two
    // paths are compared with each other as well as with the table.
    const std::optional<End> run = end_of_run(d.lines);
    EXPECT_EQ(run, d.end);
    const DeckCheck check = check_deck(d.lines, "cards");
    EXPECT_EQ(check.end, run) << check.listing;
    // The checker refuses a deck exactly when the run ends with a stop, and never for a deck that
    // plots normally.
    EXPECT_EQ(check.refused, run.has_value()) << check.listing;
    fresh_listing();
  }
}

// Every card's field names cover the descriptors of its layout one for one:
// a field left out or counted twice would shift every name after it.
TEST(CardRules, TheFieldsCoverEachLayout) {
  const card_rules::CardRules* cards[] = {&card_rules::kCard1,
                                          &card_rules::kCard2,
                                          &card_rules::kCard3,
                                          &card_rules::kPatternCard,
                                          &card_rules::kMorePatternCard,
                                          &card_rules::kFirstShadingLevelCard,
                                          &card_rules::kShadingLevelCard,
                                          &card_rules::kLevelCard};
  for (const auto* c : cards) {
    SCOPED_TRACE(c->kind.name);
    int data = 0;
    // The layout's A, I, E and G nodes are counted as the fields that read data; nodes of any
    // other op read no value and take no name.
    const Layout layout(c->kind.layout);
    for (const Layout::Node& n : layout.nodes())
      if (n.op == Layout::Op::A || n.op == Layout::Op::I || n.op == Layout::Op::E ||
          n.op == Layout::Op::G)
        ++data;
    int named = 0;
    for (const auto& f : c->fields) named += f.descriptors;
    // A numbered card names only its first copy of the repeated field, so the last field's
    // descriptors are added kFieldsPerCard - 1 more times; a last field of one descriptor adds
    // kFieldsPerCard - 1 to the count.
    if (c->numbered) named += (card_layouts::kFieldsPerCard - 1) * c->fields.back().descriptors;
    EXPECT_EQ(named, data);
    // Only cards 1 to 3 carry a place on their first field, while the numbered pattern,
    // shading-level and level cards carry none.
    EXPECT_EQ(c->fields.front().place != nullptr, !c->numbered) << "cards 1-3 say where";
  }
}

}  // namespace
}  // namespace kestrel
