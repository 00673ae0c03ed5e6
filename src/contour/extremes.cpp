// amxx, amnx: the extremes of a section.
#include <cstddef>

#include "contour/precon2.h"

namespace kestrel {
namespace {

template <typename Better>
float extreme(const float* f, int ni, int nj, Better better) {
  float best = f[0];
  if (ni <= 0 || nj <= 0) return best;
  const std::size_t n = static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj);
  for (std::size_t k = 0; k < n; ++k)
    if (better(f[k], best)) best = f[k];
  return best;
}

}  // namespace

float amxx(const float* f, int ni, int nj) {
  return extreme(f, ni, nj, [](float v, float best) { return v > best; });
}

float amnx(const float* f, int ni, int nj) {
  return extreme(f, ni, nj, [](float v, float best) { return v < best; });
}

}  // namespace kestrel
