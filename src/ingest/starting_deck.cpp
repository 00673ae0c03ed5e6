#include "ingest/starting_deck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "ingest/axis_text.h"
#include "ingest/card2.h"
#include "ingest/extrema.h"
#include "ingest/ingest_error.h"
#include "ingest/missing_values.h"

namespace kestrel::ingest {

namespace {

constexpr int kFewest = 10, kMost = 16, kAim = 13;

// The levels a side of a diverging table may lose at its extreme.
constexpr int kMostTrimmed = 2;

// A deck of lines labels its highs and lows when it has at most this many.
constexpr std::size_t kFewHighsLows = 6;

std::string field(const std::string& text, std::size_t width) {
  std::string t = text.substr(0, width);
  t.resize(width, ' ');
  return t;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A G10.4 field always written with its decimal point, which overrides
// the four implied decimals, and with a blank before it, so that no number
// runs into the field before it (as "8000000.1.0000E+07" would read to the
// eye and to the deck checker).
std::string g10_field(double v) {
  char text[40];
  for (int digits = 7; digits >= 1; --digits) {
    std::snprintf(text, sizeof text, "%#10.*G", digits, v);
    if (std::string(text).size() <= 10 && text[0] == ' ') break;
  }
  return text;
}

// Columns 76-80: KPLOT, then IANN 2 (title and legend, no information
// label) and IHL, -1 for no high/low labels, 0 for them.
std::string card1(const Section& s, const DeckPlan& plan, bool shaded) {
  const Levels& l = plan.levels;
  std::string c = field(upper(s.field.name), 10) + e10_field(1.0) + e10_field(l.flo) +
                  e10_field(l.fhi) + e10_field(l.finc) + e10_field(0.7) + " ";
  std::string axes;
  if (s.x.logarithmic || s.y.logarithmic)
    axes = std::string("LOG ") + (s.x.logarithmic ? "X" : "") + (s.y.logarithmic ? "Y" : "");
  c += field(axes, 14);
  c += shaded ? "2" : "0";
  c += " 2";
  c += !shaded && plan.high_low_labels ? " 0" : "-1";
  return c;
}

std::vector<std::string> shading_cards(const DeckPlan& plan) {
  const Levels& l = plan.levels;
  const std::vector<int> codes = band_colours(l, plan.table, plan.dark_low);
  const int npats = static_cast<int>(codes.size());
  std::vector<std::string> cards;
  char head[16];
  std::snprintf(head, sizeof head, "%10s0%4d", "", npats);
  for (int k = 0; k < npats; k += 7) {
    std::string card = k == 0 ? head : std::string(15, ' ');
    for (int j = k; j < std::min(npats, k + 7); ++j) {
      char code[8];
      std::snprintf(code, sizeof code, "%5d", codes[static_cast<std::size_t>(j)]);
      card += code;
    }
    cards.push_back(card);
  }
  // NPATS - 1 limits, seven to a card, as many cards as pattern cards.
  const std::size_t pattern_cards = cards.size();
  for (std::size_t k = 0; k < pattern_cards; ++k) {
    std::string card(10, ' ');
    for (int j = static_cast<int>(k) * 7; j < std::min(npats - 1, static_cast<int>(k) * 7 + 7); ++j)
      card += g10_field(l.flo + j * l.finc);
    cards.push_back(card);
  }
  return cards;
}

std::string cut_text(const Section& s) {
  std::string t;
  for (const std::string& c : s.field.cuts) t += " " + c;
  return t;
}

}  // namespace

int Levels::count() const { return static_cast<int>(std::lround((fhi - flo) / finc)) + 1; }

Levels round_levels(double lo, double hi, TableKind kind) {
  if (!(hi > lo)) {  // a constant field: one level at its value
    const double step = lo == 0 ? 1.0 : std::pow(10.0, std::floor(std::log10(std::fabs(lo))));
    return {lo, lo, step};
  }
  // Every band its own colour: no more levels than the table has colours.
  // A diverging table has as many on each side of zero: the levels of a
  // longer side may stop up to two short of its extreme, whose last band
  // holds the rest; beyond that the interval is too fine for the table.
  auto fit = [&](Levels l) -> std::optional<Levels> {
    if (kind == TableKind::Diverging) {
      const Sides sides = diverging_sides(l);
      const int over = std::max(sides.above, sides.below) - kDivergingSide;
      if (over > kMostTrimmed) return std::nullopt;
      if (sides.above > kDivergingSide) l.fhi -= (sides.above - kDivergingSide) * l.finc;
      if (sides.below > kDivergingSide) l.flo += (sides.below - kDivergingSide) * l.finc;
    }
    return l;
  };
  Levels best;
  int best_miss = -1;
  const int top = static_cast<int>(std::floor(std::log10(hi - lo)));
  for (int p = top - 2; p <= top + 2; ++p)
    for (double m : {1.0, 2.0, 5.0}) {
      const double d = m * std::pow(10.0, p);
      const auto fitted = fit({std::ceil(lo / d - 1e-9) * d, std::floor(hi / d + 1e-9) * d, d});
      if (!fitted) continue;
      const Levels l = *fitted;
      const int n = l.count();
      if (n < 1 || n > kMostLevels) continue;
      const int miss = n < kFewest ? kFewest - n + 100 : n > kMost ? n - kMost + 100 : std::abs(n - kAim);
      if (best_miss < 0 || miss < best_miss) best = l, best_miss = miss;
    }
  if (best_miss < 0) {  // no multiple between them: one level below both
    const double d = std::pow(10.0, top + 1);
    best = {std::floor(lo / d) * d, std::floor(lo / d) * d, d};
  }
  // Clean the multiples of their rounding (0.30000000000000004).
  // Adding 0 turns -0 into 0, which card 1 would show as "-0".
  auto clean = [&](double v) { return std::round(v / best.finc) * best.finc + 0.0; };
  best.flo = clean(best.flo);
  best.fhi = clean(best.fhi);
  return best;
}

int scale_power(double lo, double hi) {
  const double most = std::max(std::fabs(lo), std::fabs(hi));
  if (!(most > 0) || !std::isfinite(most)) return 0;
  // The legend writes a level of 0.001 to 9999 plainly, with at most three
  // decimals; any other in the exponent form (".91E+07").
  const Levels l = round_levels(lo, hi);
  bool plain = true;
  for (int k = 0; k < l.count(); ++k) {
    const double v = std::fabs(l.flo + k * l.finc);
    if (v > 1e-9 * most && (v > 9999 || v < 0.001)) plain = false;
  }
  if (plain && l.finc >= 0.001) return 0;
  return 3 * static_cast<int>(std::floor(std::log10(most) / 3));
}

std::string card3(const Section& s, int power) {
  if (!s.field.title.empty()) {
    // A title given says nothing of the power the records were divided
    // by: it is added, the title cut to make room.
    if (power == 0) return s.field.title;
    const std::string tail = " (10**" + std::to_string(power) + ")";
    return s.field.title.substr(0, 80 - tail.size()) + tail;
  }
  std::string name = s.field.long_name;
  if (name.empty()) {  // "sea_surface_temperature" reads as words
    name = s.field.standard_name;
    for (char& c : name)
      if (c == '_') c = ' ';
  }
  if (name.empty()) name = s.field.name;
  const std::string cuts = cut_text(s);
  std::string units = short_units(s.field.units);
  if (power != 0) units = "10**" + std::to_string(power) + (units.empty() ? "" : " " + units);
  const std::string title = fitted_title(name, units, 80 - cuts.size()) + cuts;
  return title.substr(0, 80);
}

DeckPlan plan_deck(const std::vector<const Section*>& set, bool shaded) {
  double lo = INFINITY, hi = -INFINITY;
  // Missing points are not data: levels come from the rest.
  for (const Section* s : set)
    for (double v : s->values)
      if (std::isfinite(v) && !is_special(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  if (!std::isfinite(lo)) throw IngestError("--deck: the section holds no value to choose levels from");
  const std::string& name = set.front()->field.standard_name;
  DeckPlan plan;
  plan.power = scale_power(lo, hi);
  const double unit = std::pow(10.0, plan.power);
  lo /= unit, hi /= unit;
  plan.table = table_kind(name, lo, hi);
  // Lines need no colours: their levels follow the data to its extremes.
  plan.levels = round_levels(lo, hi, shaded ? plan.table : TableKind::Sequential);
  plan.dark_low =
      plan.table == TableKind::Sequential && plan.levels.fhi <= 0 && !magnitude_name(name);
  std::size_t most = 0;
  for (const Section* s : set) most = std::max(most, count_highs_lows(*s, kFewHighsLows));
  plan.high_low_labels = most <= kFewHighsLows;
  return plan;
}

std::string starting_deck(const Section& s, const std::string& card2, bool shaded,
                          const DeckPlan& plan) {
  std::string deck = card1(s, plan, shaded) + "\n" + card2 + "\n" + card3(s, plan.power) + "\n";
  if (shaded)
    for (const std::string& c : shading_cards(plan)) deck += c + "\n";
  return deck;
}

std::string deck_notice(const DeckPlan& plan, bool shaded) {
  std::string n = "--deck: ";
  if (plan.power != 0)
    n += "the records hold the values in units of 10**" + std::to_string(plan.power) +
         ", as the title says; ";
  n += "no information label (0 in IANN, columns 77-78 of card 1, draws it)";
  if (shaded || !plan.high_low_labels)
    n += ", no high/low labels (0 in IHL, columns 79-80, draws them)";
  return n;
}

}  // namespace kestrel::ingest
