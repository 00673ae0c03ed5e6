// separate_coincident_levels: one area-map line per contour value.
#include "contour/coincident_levels.h"

#include <cstddef>

#include "graphics/ncarg.h"

namespace kestrel {
namespace {

bool recurs_later(std::span<const float> clv, std::size_t k) {
  for (std::size_t j = k + 1; j < clv.size(); ++j)
    if (clv[j] == clv[k]) return true;
  return false;
}

// 0-based index of the first of the run of equal neighbours ending at k.
std::size_t run_start(std::span<const float> clv, std::size_t k) {
  std::size_t first = k;
  while (first > 0 && clv[first - 1] == clv[k]) --first;
  return first;
}

}  // namespace

void separate_coincident_levels(std::span<const float> clv) {
  for (std::size_t k = 0; k < clv.size(); ++k) {
    const int pai = static_cast<int>(k + 1);
    if (recurs_later(clv, k)) {
      ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", pai);
      ncarg::cpseti("AIA - AREA IDENTIFIER ABOVE LEVEL", 0);
      ncarg::cpseti("AIB - AREA IDENTIFIER BELOW LEVEL", 0);
      continue;
    }
    const std::size_t first = run_start(clv, k);
    if (first < k) {
      ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", pai);
      ncarg::cpseti("AIB - AREA IDENTIFIER BELOW LEVEL", static_cast<int>(first + 1));
    }
  }
}

}  // namespace kestrel
