#include "ingest/extrema.h"

#include <algorithm>
#include <cmath>

#include "ingest/missing_values.h"

namespace kestrel::ingest {

namespace {

bool valid(double v) { return std::isfinite(v) && !is_special(v); }

// CONPACK's search radius when HLX and HLY are left at 0: an eighth of the
// grid's points along the axis, from 2 to 15.
std::ptrdiff_t radius(std::size_t n) {
  return std::clamp(static_cast<std::ptrdiff_t>(n / 8), std::ptrdiff_t{2}, std::ptrdiff_t{15});
}

// +1 for a high, -1 for a low, 0 otherwise. The eight neighbours are looked
// at first: on a smooth field most points have one above and one below.
int extremum(const Section& s, std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t rx,
             std::ptrdiff_t ry) {
  const double v = s.at(static_cast<std::size_t>(i), static_cast<std::size_t>(j));
  const auto nx = static_cast<std::ptrdiff_t>(s.nx()), ny = static_cast<std::ptrdiff_t>(s.ny());
  bool above = false, below = false, any = false;
  auto look = [&](std::ptrdiff_t a, std::ptrdiff_t b) {
    if (a < 0 || b < 0 || a >= nx || b >= ny || (a == i && b == j)) return;
    const double w = s.at(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    if (!valid(w)) return;
    any = true;
    above = above || w >= v;
    below = below || w <= v;
  };
  for (std::ptrdiff_t a = i - 1; a <= i + 1; ++a)
    for (std::ptrdiff_t b = j - 1; b <= j + 1; ++b) look(a, b);
  if (above && below) return 0;
  for (std::ptrdiff_t a = i - rx; a <= i + rx && !(above && below); ++a)
    for (std::ptrdiff_t b = j - ry; b <= j + ry; ++b) look(a, b);
  if (!any || (above && below)) return 0;
  return above ? -1 : 1;
}

}  // namespace

std::size_t count_highs_lows(const Section& s, std::size_t enough) {
  const std::ptrdiff_t rx = radius(s.nx()), ry = radius(s.ny());
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.nx(); ++i)
    for (std::size_t j = 0; j < s.ny(); ++j) {
      if (!valid(s.at(i, j))) continue;
      if (extremum(s, static_cast<std::ptrdiff_t>(i), static_cast<std::ptrdiff_t>(j), rx, ry) !=
              0 &&
          ++count > enough)
        return count;
    }
  return count;
}

}  // namespace kestrel::ingest
