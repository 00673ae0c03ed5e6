#include <algorithm>
#include <cstddef>

#include "driver/field.h"

namespace kestrel {
namespace {

// 32 x 32 floats: the tile of G and the tile of F together stay in the
// first-level cache while every cache line of both is used in full.
constexpr int kTile = 32;

}  // namespace

void transpose_section(const float* g, float* f, int nt, int lx) {
  const auto n = static_cast<std::size_t>(nt);
  const auto m = static_cast<std::size_t>(lx);
  for (std::size_t j0 = 0; j0 < n; j0 += kTile) {
    const std::size_t j1 = std::min(n, j0 + kTile);
    for (std::size_t i0 = 0; i0 < m; i0 += kTile) {
      const std::size_t i1 = std::min(m, i0 + kTile);
      for (std::size_t j = j0; j < j1; ++j) {
        const float* row = g + j * m;
        for (std::size_t i = i0; i < i1; ++i) f[j + i * n] = row[i];
      }
    }
  }
}

}  // namespace kestrel
