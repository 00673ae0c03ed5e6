// amxx, amnx: the extremes of the data values of a section.
#include "contour/extremes.h"

#include <cstddef>

#include "contour/precon2.h"
#include "contour/special_value.h"

namespace kestrel {
namespace {

// Missing points (and any value that is not finite) are left out: a 1.0E38
// point would otherwise be the maximum and set the whole automatic scale.
template <typename Better>
float extreme(const float* f, int ni, int nj, Better better) {
  if (ni <= 0 || nj <= 0) return f[0];
  const std::size_t n = static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj);
  bool found = false;
  float best = 0.0f;
  for (std::size_t k = 0; k < n; ++k) {
    if (!is_data(f[k])) continue;
    if (!found || better(f[k], best)) best = f[k];
    found = true;
  }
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
