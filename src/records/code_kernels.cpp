// Built with the loop vectoriser on: these loops are the whole cost of
// reading a packed file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

#include "records/code_kernels.h"

#include <array>
#include <bit>
#include <utility>

// A second copy of the hot loops for processors with 256-bit vectors,
// chosen at load time (GCC's function multi-versioning; clang builds, such
// as the sanitizer builds, keep one copy).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KESTREL_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KESTREL_WIDE_VECTORS
#endif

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

namespace {

// The binary32 difference x - hi of a code's value; with s > 0 it never
// falls as the code rises.
float diff_of(uint32_t code, const Scale& k) {
  const float x = static_cast<float>(k.lo + k.s * static_cast<int32_t>(code));
  return x - k.hi;
}

// The first code in [0, A + 1) for which `pred` holds; pred must be false
// up to some code and true from it on. A + 1 when it never holds.
template <class Pred>
uint32_t first_true(uint32_t A, Pred pred) {
  uint32_t lo = 0, hi = A + 1;  // A <= 2^31 - 1: no wrap
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    if (pred(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// Generic loop: the snap test in full for every value.
void convert_plain(const uint32_t* codes, int64_t n, float* x, const Scale& k) {
  const double lo = k.lo, s = k.s, half_s = k.half_s;
  const float hi = k.hi;
  for (int64_t i = 0; i < n; ++i) {
    const float v = static_cast<float>(lo + s * static_cast<int32_t>(codes[i]));
    const float diff = v - hi;
    x[i] = half_s > static_cast<double>(std::fabs(diff)) ? hi : v;
  }
}

// Wider vectors where the processor has them; the arithmetic is the same
// (no fused multiply-add: the operations stay separately rounded).
KESTREL_WIDE_VECTORS
void convert_interval(const uint32_t* codes, int64_t n, float* x,
                      double lo, double s, float hi, uint32_t first,
                      uint32_t span) {
  // The choice is made on bit patterns: a conditional float would be moved
  // into a branch, which keeps the loop from being vectorised.
  const uint32_t hi_bits = std::bit_cast<uint32_t>(hi);
  for (int64_t i = 0; i < n; ++i) {
    const uint32_t c = codes[i];
    const uint32_t v = std::bit_cast<uint32_t>(
        static_cast<float>(lo + s * static_cast<int32_t>(c)));
    const uint32_t snap = 0u - static_cast<uint32_t>(c - first <= span);
    x[i] = std::bit_cast<float>((v & ~snap) | (hi_bits & snap));
  }
}

// One pass per NBITS over whole half-words: f, the shifts and the mask are
// constants, so the loop vectorises with the codes kept in registers.
template <int NB>
KESTREL_WIDE_VECTORS
void fused(const uint32_t* w, int64_t nwords, float* x, double lo, double s,
           float hi, uint32_t first, uint32_t span) {
  constexpr int f = 32 / NB;
  constexpr uint32_t mask = mask_of(NB);
  const uint32_t hi_bits = std::bit_cast<uint32_t>(hi);
  for (int64_t i = 0; i < nwords; ++i) {
    const uint32_t h = w[i];
    for (int j = 0; j < f; ++j) {
      const uint32_t c = (h >> (NB * (f - 1 - j))) & mask;
      const uint32_t v = std::bit_cast<uint32_t>(
          static_cast<float>(lo + s * static_cast<int32_t>(c)));
      const uint32_t snap = 0u - static_cast<uint32_t>(c - first <= span);
      x[i * f + j] = std::bit_cast<float>((v & ~snap) | (hi_bits & snap));
    }
  }
}

using Fused = void (*)(const uint32_t*, int64_t, float*, double, double, float,
                       uint32_t, uint32_t);

template <std::size_t... I>
constexpr std::array<Fused, 33> make_fused(std::index_sequence<I...>) {
  return {nullptr, &fused<static_cast<int>(I) + 1>...};
}

constexpr std::array<Fused, 33> kFused = make_fused(std::make_index_sequence<32>{});

}  // namespace

void convert_packed(const int32_t* ipak, int nbits, int64_t n, float* x,
                    const Scale& k) {
  const int64_t f = 32 / nbits;
  const int64_t full = n / f;
  kFused[nbits](reinterpret_cast<const uint32_t*>(ipak), full, x, k.lo, k.s,
                k.hi, k.snap_first, k.snap_span);
  const int64_t rest = n - full * f;
  if (rest > 0) {
    uint32_t codes[32];
    extractor_for(nbits)(ipak, full, rest, codes);
    convert(codes, rest, x + full * f, k);
  }
}

Scale make_scale(float d, double A, float lo, float hi) {
  Scale k{static_cast<double>(lo), 0, 0, hi};
  k.s = static_cast<double>(d) / A;
  k.half_s = k.s / 2;
  if (!std::isfinite(k.s) || !std::isfinite(lo) || !std::isfinite(hi) || k.s == 0)
    return k;
  k.interval = true;
  if (k.s < 0) {  // hi below lo: s/2 > |diff| never holds
    k.snap_first = UINT32_MAX;
    return k;
  }
  const auto top = static_cast<uint32_t>(A);
  const double h = k.half_s;
  // Snapped: -h < diff < h, with diff rising: a suffix meets a prefix.
  const uint32_t c1 = first_true(top, [&](uint32_t c) { return diff_of(c, k) > -h; });
  const uint32_t c2 = first_true(top, [&](uint32_t c) { return diff_of(c, k) >= h; });
  if (c1 >= c2) {
    k.snap_first = UINT32_MAX;
    k.snap_span = 0;
  } else {
    k.snap_first = c1;
    k.snap_span = c2 - 1 - c1;
  }
  return k;
}

void convert(const uint32_t* codes, int64_t n, float* x, const Scale& k) {
  if (!k.interval) return convert_plain(codes, n, x, k);
  if (k.snap_first == UINT32_MAX) {
    // No code snaps; c - first <= 0 only for c = UINT32_MAX, never a code.
    return convert_interval(codes, n, x, k.lo, k.s, k.hi, UINT32_MAX, 0);
  }
  convert_interval(codes, n, x, k.lo, k.s, k.hi, k.snap_first, k.snap_span);
}

}  // namespace kestrel::codes
