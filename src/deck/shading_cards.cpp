#include "deck/shading_cards.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "deck/card_reader.h"
#include "deck/card_rules.h"
#include "deck/cards.h"
#include "deck/layouts.h"
#include "io/ends.h"
#include "io/free_form.h"
#include "io/layout.h"
#include "io/unit_numbers.h"
#include "io/units.h"

namespace kestrel {

// ---- The pattern and shading-level cards ------------------------------------------------

namespace {

const Layout kPatternCard(card_layouts::kPatternCard.layout);
const Layout kMorePatternCard(card_layouts::kMorePatternCard.layout);
const Layout kShadingLevelCard(card_layouts::kShadingLevelCard.layout);

constexpr int kPerCard = card_layouts::kFieldsPerCard;

// fillcb holds 28 bands: a larger count would send the card reads and the
// fills past its end, so the card is refused as soon as it is read.
void check_band_count(int npats) {
  const auto broken = card_rules::band_count(npats);
  if (!broken) return;
  write_free(kListingUnit, {"INVALID PATTERN CARD, NPATS=", npats});
  stop_run(broken->end);
}

// Bands first..last (1-based) of the card just read, as far as NPATS.
void check_fill_codes(const Fillcb& fillcb, int first, int last) {
  for (int band = first; band <= std::min(last, fillcb.npats); ++band) {
    const int code = fillcb.ipat[static_cast<std::size_t>(band - 1)];
    const auto broken = card_rules::fill_code(code, band);
    if (!broken) continue;
    write_free(kListingUnit, {"INVALID FILL CODE", code, " IN BAND", band});
    stop_run(broken->end);
  }
}

// IPAT(first..last) as targets, 1-based.
void append_pattern_targets(Fillcb& fillcb, Targets& t, int first, int last) {
  for (int band = first; band <= last; ++band)
    t.push_back(into(fillcb.ipat[static_cast<std::size_t>(band - 1)]));
}

// Cards 2 and 3 are read whole; the fourth holds IPAT(22..NPATS) only, so
// text past IPAT(NPATS) is not read and the codes an earlier plot left in
// IPAT(NPATS+1..28) stay for the band above the last limit.
int last_band_of_card(const Fillcb& fillcb, int first) {
  const int last = first + kPerCard - 1;
  return last == kMaxBands ? std::min(last, fillcb.npats) : last;
}

void read_pattern_cards(Fillcb& fillcb, int& whitfg) {
  int npats = 0;
  Targets t = {into(whitfg), into(npats)};
  append_pattern_targets(fillcb, t, 1, kPerCard);
  read_card_of(card_layouts::kPatternCard, kPatternCard, t, card_layouts::kPatternCard.name);
  check_band_count(npats);
  fillcb.npats = npats;
  check_fill_codes(fillcb, 1, kPerCard);

  for (int first = kPerCard + 1; first <= fillcb.npats; first += kPerCard) {
    Targets more;
    const int last = last_band_of_card(fillcb, first);
    append_pattern_targets(fillcb, more, first, last);
    read_card_of(card_layouts::kMorePatternCard, kMorePatternCard, more,
                 card_layouts::kMorePatternCard.name);
    check_fill_codes(fillcb, first, last);
  }
}

void echo_pattern_cards(const Fillcb& fillcb, int whitfg) {
  Values v = {whitfg, fillcb.npats};
  for (int k = 0; k < kPerCard; ++k) v.push_back(fillcb.ipat[static_cast<std::size_t>(k)]);
  write(kListingUnit, kPatternCard, v);
}

// A limit written without a decimal point has four implied decimals (12345
// reads as 1.2345), which a deck written by hand seldom means: said on
// standard error when the value read is not the number written.
void note_implied_decimals(const Fillcb& fillcb, const std::string& line, int first, int last) {
  constexpr int kFirstColumn = 11, kWidth = 10;
  for (int i = first; i <= last; ++i) {
    const auto at = static_cast<std::size_t>(kFirstColumn - 1 + (i - first) * kWidth);
    const std::string field = at < line.size() ? line.substr(at, kWidth) : "";
    if (field.find('.') != std::string::npos ||
        field.find_first_of("0123456789") == std::string::npos)
      continue;
    std::string written;  // blanks inside a numeric field are ignored
    for (char ch : field)
      if (ch != ' ') written += ch;
    const float read = fillcb.clev[static_cast<std::size_t>(i - 1)];
    if (static_cast<float>(std::strtod(written.c_str(), nullptr)) == read) continue;
    char v[40];
    std::snprintf(v, sizeof v, "%.7g", static_cast<double>(read));
    const int column = static_cast<int>(at) + 1;
    note_card_columns(column, column + kWidth - 1,
                      "CLEV(" + std::to_string(i) + ") '" + written +
                          "' has no decimal point: G10.4 reads it as " + v +
                          " (four implied decimals); write the point for a whole number");
  }
}

// NPATS - 1 limits between NPATS bands on as many cards as there are
// pattern cards: a card is read even when it holds no limit (NPATS 1, 8,
// 15, 22). Card k reads CLEV(7k-6) up to CLEV(min(7k, NPATS-1)) only: the
// limits past NPATS-1 keep their values.
void read_shading_level_cards(Fillcb& fillcb) {
  const int limits = fillcb.npats - 1;
  const int cards = (fillcb.npats + kPerCard - 1) / kPerCard;
  for (int card = 1; card <= cards; ++card) {
    Targets t;
    const int first = (card - 1) * kPerCard + 1;
    for (int i = first; i <= std::min(card * kPerCard, limits); ++i)
      t.push_back(into(fillcb.clev[static_cast<std::size_t>(i - 1)]));
    const std::string line = read_card_line_of(
        card == 1 ? card_layouts::kFirstShadingLevelCard : card_layouts::kShadingLevelCard,
        kShadingLevelCard, t, "shading-level card " + std::to_string(card));
    note_implied_decimals(fillcb, line, first, std::min(card * kPerCard, limits));
  }
}

// With a single band there is no limit: the echo is then the line of the
// ten blank columns that precede the first field.
void echo_shading_levels(const Fillcb& fillcb) {
  const int limits = fillcb.npats - 1;
  if (limits <= 0) {
    units::write_line(kListingUnit, std::string(10, ' '));
    return;
  }
  Values v;
  for (int i = 0; i < limits; ++i) v.push_back(fillcb.clev[static_cast<std::size_t>(i)]);
  write(kListingUnit, kShadingLevelCard, v);
}

}  // namespace

void read_shading_cards(Fillcb& fillcb, int& whitfg) {
  read_pattern_cards(fillcb, whitfg);
  echo_pattern_cards(fillcb, whitfg);
  read_shading_level_cards(fillcb);
  echo_shading_levels(fillcb);
}

// ---- The explicit level cards --------------------------------------------------------------

namespace {

const Layout kLevelCard(card_layouts::kLevelCard.layout);


}  // namespace

void read_explicit_levels(Arbi& arbi, bool shaded) {
  if (arbi.nreq == 0) return;  // NARB keeps its value
  arbi.narb = arbi.nreq;
  if (const auto broken = card_rules::level_count(arbi.narb, shaded)) {
    write_free(kListingUnit, {"TOO MANY CONTOUR LEVELS, NPATS=", arbi.narb});
    stop_run(broken->end);
  }
  // Every card is read whole: the last card's fields past NARB go into the
  // following slots of ARB.
  const int cards = (arbi.narb + kPerCard - 1) / kPerCard;
  for (int card = 1; card <= cards; ++card) {
    Targets t;
    for (int k = 0; k < kPerCard; ++k)
      t.push_back(into(arbi.arb[static_cast<std::size_t>((card - 1) * kPerCard + k)]));
    read_card_of(card_layouts::kLevelCard, kLevelCard, t,
                 "explicit level card " + std::to_string(card));
  }
}

}  // namespace kestrel
