#include "shading/dfclrs.h"

#include <algorithm>

#include "graphics/ncarg.h"

namespace kestrel {
namespace {

struct Hsv {
  float h, s, v;
};

// ZCLRS: the fixed colour table, entry c - 2 for colour index c = 2..171.
using Zclrs = std::array<Hsv, 170>;

constexpr int kFirstIndex = 2;
constexpr int kLastIndex = 171;

// Indices 52-171: twelve families of ten, each running from a pale tint
// through the full colour to a dark shade.
constexpr float kFamilyHue[12] = {0,  120, 240, 180, 300, 60,
                                  30, 90,  150, 210, 270, 320};
constexpr float kFamilySat[10] = {0.25f, 0.40f, 0.55f, 0.70f, 0.85f,
                                  1.0f,  1.0f,  1.0f,  1.0f,  1.0f};
constexpr float kFamilyVal[10] = {1.0f,   1.0f, 1.0f,   1.0f, 1.0f,
                                  1.0f, 0.875f, 0.75f, 0.625f, 0.5f};

Hsv table_entry(int c) {
  if (c <= 37) return {10.0f * static_cast<float>(c - 2), 1.0f, 1.0f};
  if (c <= 41) return {0.0f, 0.0f, 0.0f};  // black
  if (c <= 51)  // grey scale
    return {0.0f, 0.0f, 1.0f - 0.1f * static_cast<float>(c - 42)};
  const int family = (c - 52) / 10;
  const int position = (c - 52) % 10;
  return {kFamilyHue[family], kFamilySat[position], kFamilyVal[position]};
}

Zclrs build_zclrs() {
  Zclrs z{};
  for (int c = kFirstIndex; c <= kLastIndex; ++c) z[c - kFirstIndex] = table_entry(c);
  return z;
}

}  // namespace

int colour_index_of_code(int code) {
  if (code >= 100 && code <= 199) return code - 98;
  if (code >= 350 && code <= 419) return code - 248;
  return 0;
}

void dfclrs(int n, const std::array<int, kMaxBands>& ipat) {
  ncarg::gscr(1, 0, 1.0f, 1.0f, 1.0f);
  ncarg::gscr(1, 1, 0.0f, 0.0f, 0.0f);
  const Zclrs zclrs = build_zclrs();
  ncarg::gsfais(1);
  const int bands = std::clamp(-n, 0, static_cast<int>(ipat.size()));
  for (int k = 1; k <= bands; ++k) {
    const int c = colour_index_of_code(ipat[k - 1]);
    if (c == 0) continue;
    const Hsv& e = zclrs[c - kFirstIndex];
    float r = 0, g = 0, b = 0;
    ncarg::hsvrgb(e.h, e.s, e.v, r, g, b);
    ncarg::gscr(1, c, r, g, b);
  }
}

}  // namespace kestrel
