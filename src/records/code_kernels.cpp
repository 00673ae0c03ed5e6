// Built with the loop vectoriser on: these loops are the whole cost of
// reading a packed file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

#include "records/code_kernels.h"

#include <array>
#include <utility>

namespace kestrel::codes {

namespace {

// One loop per NBITS, so that f, the shifts and the mask are constants and
// the inner loop unrolls.
template <int NB>
void extract(const int32_t* ipak, int64_t word, int64_t n, uint32_t* out) {
  constexpr int f = 32 / NB;
  constexpr uint32_t mask = mask_of(NB);
  const uint32_t* w = reinterpret_cast<const uint32_t*>(ipak) + word;
  const int64_t full = n / f;
  for (int64_t i = 0; i < full; ++i) {
    const uint32_t h = w[i];
    for (int j = 0; j < f; ++j) out[i * f + j] = (h >> (NB * (f - 1 - j))) & mask;
  }
  const int64_t rest = n - full * f;
  if (rest > 0) {
    const uint32_t h = w[full];
    for (int j = 0; j < rest; ++j)
      out[full * f + j] = (h >> (NB * (f - 1 - j))) & mask;
  }
}

template <std::size_t... I>
constexpr std::array<Extractor, 33> make_table(std::index_sequence<I...>) {
  return {nullptr, &extract<static_cast<int>(I) + 1>...};
}

constexpr std::array<Extractor, 33> kExtractors =
    make_table(std::make_index_sequence<32>{});

}  // namespace

Extractor extractor_for(int nbits) {
  return nbits >= 1 && nbits <= 32 ? kExtractors[nbits] : nullptr;
}

void convert(const uint32_t* codes, int64_t n, float* x, const Scale& k) {
  const double lo = k.lo, s = k.s, half_s = k.half_s;
  const float hi = k.hi;
  for (int64_t i = 0; i < n; ++i) {
    const float v = static_cast<float>(lo + s * static_cast<int32_t>(codes[i]));
    const float diff = v - hi;
    x[i] = half_s > static_cast<double>(std::fabs(diff)) ? hi : v;
  }
}

}  // namespace kestrel::codes
