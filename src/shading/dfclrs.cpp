/*
 * Sets the colours of workstation 1 for a band list. Index 0 becomes white and index 1 black, and
 * the fill style is solid. Then each band code that names a colour index gets its fixed-table
 * entry, converted from HSV to RGB.
 */
#include "shading/dfclrs.h"

#include <algorithm>

#include "graphics/ncarg.h"
#include "shading/colour_table.h"

namespace kestrel {
namespace {

// ZCLRS: the fixed colour table, entry c - 2 for colour index c = 2..171.
using Zclrs = std::array<Hsv, 170>;

Zclrs build_zclrs() {
  Zclrs z{};
  for (int c = kFirstColourIndex; c <= kLastColourIndex; ++c)
    z[c - kFirstColourIndex] = colour_table_entry(c);
  return z;
}

}  // namespace

void dfclrs(int n, const std::array<int, kMaxBands>& ipat) {
  ncarg::gscr(1, 0, 1.0f, 1.0f, 1.0f);
  ncarg::gscr(1, 1, 0.0f, 0.0f, 0.0f);
  const Zclrs zclrs = build_zclrs();
  ncarg::gsfais(1);
  // There are -N bands, clamped to IPAT's size, so an N of 0 or more examines none.
  const int bands = std::clamp(-n, 0, static_cast<int>(ipat.size()));
  for (int k = 1; k <= bands; ++k) {
    const int c = colour_index_of_code(ipat[k - 1]);
    if (c == 0) continue;
    const Hsv& e = zclrs[c - kFirstColourIndex];
    float r = 0, g = 0, b = 0;
    ncarg::hsvrgb(e.h, e.s, e.v, r, g, b);
    ncarg::gscr(1, c, r, g, b);
  }
}

}  // namespace kestrel
