#include "ingest/starting_deck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "ingest/axis_text.h"
#include "ingest/card2.h"
#include "ingest/ingest_error.h"
#include "ingest/missing_values.h"

namespace kestrel::ingest {

namespace {

constexpr int kFewest = 10, kMost = 16, kAim = 13;
constexpr int kMaxBands = 28;

// Colour fill codes, palest first: the blue and red families of the colour
// table (saturation rising, then value falling), white between them, and a
// sequential run from pale yellow through orange and red to dark purple.
constexpr int kBlues[] = {170, 171, 172, 173, 174, 175, 176, 177, 178, 179};
constexpr int kReds[] = {150, 151, 152, 153, 154, 155, 156, 157, 158, 159};
constexpr int kSequential[] = {350, 352, 354, 361, 363, 365, 153, 155,
                               156, 157, 158, 159, 416, 417, 418, 419};

// n entries of a palette spread over its whole length, palest first.
template <std::size_t N>
std::vector<int> spread(const int (&palette)[N], int n) {
  std::vector<int> out;
  for (int k = 0; k < n; ++k) {
    const double at = n == 1 ? 0.0 : static_cast<double>(k) * (N - 1) / (n - 1);
    out.push_back(palette[static_cast<std::size_t>(std::lround(at))]);
  }
  return out;
}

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

std::string card1(const Section& s, const Levels& l, bool shaded) {
  std::string c = field(upper(s.field.name), 10) + e10_field(1.0) + e10_field(l.flo) +
                  e10_field(l.fhi) + e10_field(l.finc) + e10_field(0.7) + " ";
  std::string axes;
  if (s.x.logarithmic || s.y.logarithmic)
    axes = std::string("LOG ") + (s.x.logarithmic ? "X" : "") + (s.y.logarithmic ? "Y" : "");
  c += field(axes, 14);
  c += shaded ? "2" : "0";
  c += " 0 0";
  return c;
}

std::vector<std::string> shading_cards(const Levels& l) {
  const std::vector<int> codes = band_colours(l);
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

Levels round_levels(double lo, double hi) {
  if (!(hi > lo)) {  // a constant field: one level at its value
    const double step = lo == 0 ? 1.0 : std::pow(10.0, std::floor(std::log10(std::fabs(lo))));
    return {lo, lo, step};
  }
  Levels best;
  int best_miss = -1;
  const int top = static_cast<int>(std::floor(std::log10(hi - lo)));
  for (int p = top - 2; p <= top + 1; ++p)
    for (double m : {1.0, 2.0, 5.0}) {
      const double d = m * std::pow(10.0, p);
      Levels l{std::ceil(lo / d - 1e-9) * d, std::floor(hi / d + 1e-9) * d, d};
      const int n = l.count();
      const int miss = n < kFewest ? kFewest - n + 100 : n > kMost ? n - kMost + 100 : std::abs(n - kAim);
      if (best_miss < 0 || miss < best_miss) best = l, best_miss = miss;
    }
  // Clean the multiples of their rounding (0.30000000000000004).
  // Adding 0 turns -0 into 0, which card 1 would show as "-0".
  auto clean = [&](double v) { return std::round(v / best.finc) * best.finc + 0.0; };
  best.flo = clean(best.flo);
  best.fhi = clean(best.fhi);
  return best;
}

std::vector<int> band_colours(const Levels& l) {
  const int bands = std::min(l.count() + 1, kMaxBands);
  if (l.flo < 0 && l.fhi > 0) {
    // Bands below the levels under zero are blue, those above the levels
    // over zero red; zero is a level (a multiple of the interval).
    const int below = static_cast<int>(std::lround(-l.flo / l.finc)) + 1;
    const int above = bands - below;
    std::vector<int> blues = spread(kBlues, below), reds = spread(kReds, above);
    std::vector<int> out(blues.rbegin(), blues.rend());  // darkest first
    out.insert(out.end(), reds.begin(), reds.end());
    return out;
  }
  std::vector<int> out = spread(kSequential, bands);
  if (l.fhi <= 0) std::reverse(out.begin(), out.end());  // darkest at the most negative
  return out;
}

std::string card3(const Section& s) {
  if (!s.field.title.empty()) return s.field.title;
  const std::string name = s.field.long_name.empty() ? s.field.name : s.field.long_name;
  const std::string cuts = cut_text(s);
  const std::string units = short_units(s.field.units);
  const std::string title = fitted_title(name, units, 80 - cuts.size()) + cuts;
  return title.substr(0, 80);
}

DeckPlan plan_deck(const std::vector<const Section*>& set) {
  double lo = INFINITY, hi = -INFINITY;
  // Missing points are not data: levels come from the rest.
  for (const Section* s : set)
    for (double v : s->values)
      if (std::isfinite(v) && !is_special(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  if (!std::isfinite(lo)) throw IngestError("--deck: the section holds no value to choose levels from");
  return {round_levels(lo, hi)};
}

std::string starting_deck(const Section& s, const std::string& card2, bool shaded,
                          const DeckPlan& plan) {
  const Levels& l = plan.levels;
  std::string deck = card1(s, l, shaded) + "\n" + card2 + "\n" + card3(s) + "\n";
  if (shaded)
    for (const std::string& c : shading_cards(l)) deck += c + "\n";
  return deck;
}

}  // namespace kestrel::ingest
