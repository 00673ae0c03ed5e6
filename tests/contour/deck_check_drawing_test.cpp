// The deck checker's warnings about what a run would draw: a colon in a
// title, and, given the data, the factor and levels SCALE 0 would choose,
// and levels of a given SCALE that fall outside the values.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "contour/scale.h"
#include "deck/deck_check.h"
#include "support/card_text.h"

namespace kestrel {
namespace {

using testing::card;
using Deck = std::vector<std::string>;

// Builds card 1 with the given SCALE text in columns 11-20, FLO -50, FHI 50 and FINC 10 in the
// next three ten-column fields, and the switches "0 0 0" from column 76. The cases pass ten blanks
// for SCALE 0, which the listing then reports as "SCALE 0".
std::string card1(const std::string& scale) {
  return card({{1, "PSL"}, {11, scale}, {21, "   -50.000"}, {31, "    50.000"},
               {41, "    10.000"}, {76, "0 0 0"}});
}
// Card 2 with only an axis label at column 3 and another at column 41. It holds no colon, so the
// colon cases put one in the title or in a card 2 of their own.
const std::string kCard2 = card({{3, "DAY"}, {41, "  HEIGHT (M)"}});

Deck deck(const std::string& scale, const std::string& c2, const std::string& title) {
  return {card1(scale), c2, title};
}

// Like deck() with the title "SLP", but the first switch at column 76 is given. With "4" no
// contour lines are asked for, and no warning is expected even when data is given.
Deck deck4(const std::string& scale, const std::string& kplot) {
  return {card({{1, "PSL"},
                {11, scale},
                {21, "   -50.000"},
                {31, "    50.000"},
                {41, "    10.000"},
                {76, kplot + " 0 0"}}),
          kCard2, "SLP"};
}

// One deck, the data handed to the checker, the exit status expected, texts that must all appear
// in the listing, and one text that must not.
struct Case {
  const char* what;
  Deck deck;
  std::optional<DeckData> data;
  int exit_status;
  std::vector<std::string> said;  // each in the listing
  const char* not_said = nullptr;
};

// Expected exit status is 1 wherever a warning is expected and 0 otherwise. Data that is absent
// means the levels are not compared with any values.
TEST(DeckCheckDrawing, WarnsOfWhatTheDrawingWouldShow) {
  // The run's own automatic scale, as kestrel-rec hands it to the checker.
  const AutomaticScale scale = [](float& flo, float& fhi, float& finc, float& s,
                                  const float* f, int n, int nlevs) {
    // The n values are passed as one NI = n by NJ = 1 block, so the checker's factor and levels
    // come from the same precon2 a run uses.
    precon2(flo, fhi, finc, s, f, n, 1, nlevs);
  };
  // The fields are the file name, then 4 (or 0 for gap.rec), then the least and greatest values,
  // then the scale routine. For 95012 to 104020 the expected factor is 0.01, and the expected
  // levels run from FLOW 1000 to FHIGH 1000 with no line drawn.
  const DeckData pascals{"psl.rec", 4, 95012.f, 104020.f, scale};
  const DeckData wind{"u.rec", 4, -0.25f, 0.5f, scale};
  const DeckData unit{"t.rec", 4, -40.f, 3000.f, scale};
  const DeckData missing{"gap.rec", 0, 0.f, 0.f, scale};
  // Edge cases: FLO -0.25, FHI 0.5 and FINC 0.75 put levels exactly on the two extremes only, and
  // that still warns. SCALE 100 turns the winds into -25 to 50, which the levels -50..50 cover.
  // FINC 0.1 gives about 1000 levels, and this is expected to pass.
  const Case cases[] = {
      {"colon in the title",
       deck("     1.000", kCard2, "SLP 12:00 UTC"),
       {},
       1,
       {"line 3: TITLE holds a colon (column 7)"}},
      {"colon in an axis title",
       deck("     1.000", card({{3, "TIME:UTC"}}), "T"),
       {},
       1,
       {"line 2: XLABEL holds a colon (column 7)"}},
      {"no colon, no data", deck("          ", kCard2, "SLP 12 UTC"), {}, 0, {}, "warning:"},
      {"SCALE 0 on pascals: no level",
       deck("          ", kCard2, "SLP"),
       pascals,
       1,
       {"SCALE 0 multiplies the values of psl.rec by 0.01", "from FLOW 1000 to FHIGH 1000",
        "no contour line would be drawn; give SCALE 0.01 with FLOW, FHIGH and FINC"}},
      {"SCALE 0 on small winds",
       deck("          ", kCard2, "U"),
       wind,
       1,
       {"by 10000 (-0.25 to 0.5 become -2500 to 5000)", "from FLOW -2400 to FHIGH 5000"},
       "no contour line"},
      {"SCALE 0 leaving the values",
       deck("          ", kCard2, "T"),
       unit,
       1,
       {"by 1 (-40 to 3000"},
       "no contour line"},
      {"SCALE 0 on missing values",
       deck("          ", kCard2, "T"),
       missing,
       1,
       {"SCALE 0, but gap.rec holds no value that is not missing"}},
      {"SCALE given: an interval that leaves no level between the values",
       deck("     1.000", kCard2, "SLP"),
       pascals,
       1,
       {"warning: line 1: FLO -50 to FHI 50 every FINC 10 puts no level between the values of "
        "psl.rec, from 95012 to 104020 after SCALE 1: no contour line would be drawn"},
       "SCALE 0"},
      {"SCALE given: levels between the values",
       deck("     1.000", kCard2, "T"),
       unit,
       0,
       {},
       "warning:"},
      {"the levels scaled with the values",
       deck("   100.000", kCard2, "U"),
       wind,
       0,
       {},
       "warning:"},
      {"levels only at the extremes",
       {card({{11, "     1.000"},
              {21, "    -0.250"},
              {31, "     0.500"},
              {41, "     0.750"},
              {76, "0 0 0"}}),
        kCard2, "U"},
       wind,
       1,
       {"FLO -0.25 to FHI 0.5 every FINC 0.75 puts no level between the values of u.rec, from "
        "-0.25 to 0.5 after SCALE 1"}},
      {"more than 256 levels: a run cuts them to the data",
       {card({{11, "     1.000"},
              {21, "   -50.000"},
              {31, "    50.000"},
              {41, "     0.100"},
              {76, "0 0 0"}}),
        kCard2, "SLP"},
       pascals,
       0,
       {},
       "warning:"},
      {"no contour lines asked for", deck4("     1.000", "4"), pascals, 0, {}, "warning:"},
      {"no data: levels not checked", deck("     1.000", kCard2, "SLP"), {}, 0, {}, "warning:"},
  };
  // When the optional is empty the checker gets nullptr, so no level check is made.
  for (const Case& k : cases) {
    const DeckCheck c = check_deck(k.deck, "deck", k.data ? &*k.data : nullptr);
    EXPECT_EQ(c.exit_status(), k.exit_status) << k.what << "\n" << c.listing;
    // Every expected text must be found somewhere in the listing; on failure the whole listing is
    // printed.
    for (const std::string& s : k.said)
      EXPECT_NE(c.listing.find(s), std::string::npos) << k.what << ": " << s << "\n"
                                                      << c.listing;
    // A case with not_said left at nullptr checks no absence.
    if (k.not_said) {
      EXPECT_EQ(c.listing.find(k.not_said), std::string::npos) << k.what << "\n" << c.listing;
    }
  }
}

}  // namespace
}  // namespace kestrel
