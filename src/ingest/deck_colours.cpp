#include "ingest/deck_colours.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "ingest/starting_deck.h"

namespace kestrel::ingest {

namespace {

// Colour fill codes, lightest first, each darker than the one before in
// CIELAB lightness (L* of the table's colour, sRGB under D65):
// 350 98.7, 352 97.6, 354 97.2 (yellows), 360 90.7 to 366 59.2 (oranges),
// 154 54.9 to 159 25.4 (reds), 409 18.5 (purple), 179 12.9 (navy). The
// last is a code from 100 to 199, which makes the program define the
// table's colours.
constexpr std::array<int, kSequentialBands> kSequential = {
    350, 352, 354, 360, 361, 362, 363, 364, 365, 366, 154, 155, 156, 157, 158, 159, 409, 179};

// The sides of the diverging table, lightest (nearest zero) first, paired
// so that the two sides' k-th colours have nearly the same L*:
// reds (hue 0)  83.1 73.8 65.5 59.0 54.9 46.6 39.8 32.7 25.4,
// blues (hue 210) 80.3 73.2 66.5 60.2 54.6 48.0 41.3 34.4 27.3.
constexpr std::array<int, kDivergingSide> kReds = {150, 151, 152, 153, 154, 156, 157, 158, 159};
constexpr std::array<int, kDivergingSide> kBlues = {391, 392, 393, 394, 395, 396, 397, 398, 399};

// A table of the blue side alone (a field read about zero whose values are
// all below it) needs a code from 100 to 199 to have its colours defined:
// the blue family of hue 240, L* 79.4 67.1 55.1 44.3 36.1 32.3 27.7 22.9
// 18.0 (its darkest, 179, left out to keep the side's length).
constexpr std::array<int, kDivergingSide> kBluesAlone = {170, 171, 172, 173, 174,
                                                         175, 176, 177, 178};

// Entry k of n spread over the whole palette, lightest first.
template <std::size_t N>
int spread_entry(const std::array<int, N>& palette, int k, int n) {
  const double at = n <= 1 ? 0.0 : static_cast<double>(k) * (N - 1) / (n - 1);
  return palette[static_cast<std::size_t>(std::lround(at))];
}

template <std::size_t N>
std::vector<int> spread(const std::array<int, N>& palette, int n) {
  std::vector<int> out;
  for (int k = 0; k < n; ++k) out.push_back(spread_entry(palette, k, n));
  return out;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// CF standard names read about zero: components of a motion, departures
// from a mean, potentials of a flow.
bool read_about_zero(const std::string& name) {
  return contains(name, "anomaly") || contains(name, "velocity_potential") ||
         contains(name, "streamfunction") || contains(name, "stream_function") ||
         ends_with(name, "_velocity") || ends_with(name, "eastward_wind") ||
         ends_with(name, "northward_wind") || name == "x_wind" || name == "y_wind" ||
         name == "upward_air_velocity" || name == "lagrangian_tendency_of_air_pressure" ||
         contains(name, "vorticity") || contains(name, "divergence") ||
         contains(name, "tendency_of") || contains(name, "_flux");
}

}  // namespace

bool magnitude_name(const std::string& standard_name) {
  const std::string name = lower(standard_name);
  return contains(name, "temperature") || contains(name, "pressure") || contains(name, "height") ||
         contains(name, "geopotential") || contains(name, "altitude") ||
         contains(name, "density") || contains(name, "humidity") ||
         contains(name, "mixing_ratio") || contains(name, "concentration") ||
         contains(name, "precipitation") || contains(name, "speed") || contains(name, "salinity") ||
         contains(name, "thickness") || contains(name, "fraction") || contains(name, "content") ||
         contains(name, "depth");
}

TableKind table_kind(const std::string& standard_name, double lo, double hi) {
  const std::string name = lower(standard_name);
  if (read_about_zero(name)) return TableKind::Diverging;
  if (magnitude_name(name)) return TableKind::Sequential;
  return lo < 0 && hi > 0 ? TableKind::Diverging : TableKind::Sequential;
}

Sides diverging_sides(const Levels& l) {
  const int bands = l.count() + 1;
  if (l.flo > 0) return {0, bands};
  if (l.fhi < 0) return {bands, 0};
  // Zero is a level (a multiple of the interval): the bands up to it are
  // below zero.
  const int below = static_cast<int>(std::lround(-l.flo / l.finc)) + 1;
  return {below, bands - below};
}

std::vector<int> band_colours(const Levels& l, TableKind kind, bool dark_low) {
  const int bands = l.count() + 1;
  if (kind == TableKind::Sequential) {
    std::vector<int> out = spread(kSequential, std::min(bands, kSequentialBands));
    if (dark_low) std::reverse(out.begin(), out.end());
    return out;
  }
  // Both sides step alike, at the pace the longer side needs, so that
  // lightness falls symmetrically away from zero.
  const Sides s = diverging_sides(l);
  const int pace = std::min(std::max(s.below, s.above), kDivergingSide);
  const auto& blues = s.above == 0 ? kBluesAlone : kBlues;
  std::vector<int> out;
  for (int k = std::min(s.below, pace) - 1; k >= 0; --k)
    out.push_back(spread_entry(blues, k, pace));
  for (int k = 0; k < std::min(s.above, pace); ++k) out.push_back(spread_entry(kReds, k, pace));
  return out;
}

}  // namespace kestrel::ingest
