#include "driver/field_transpose.h"

#include <algorithm>
#include <cstddef>

#include "driver/field.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define KESTREL_TRANSPOSE_SSE 1
#endif

namespace kestrel {
namespace {

// Tiles of 128 x 128 values: a tile of G and one of F (64 KB each) stay in
// the second-level cache while every cache line of both is used in full.
// (Measured on the 2,000 x 2,000 section: 128 and 256 run at about half
// memcpy's rate, 16 to 64 at a third.)
constexpr std::size_t kTile = 128;

// F(j..j+3, i..i+3) from G(j..j+3, i..i+3): four rows of G in, four columns
// of F out.
inline void transpose4x4(const float* g, std::size_t m, float* f, std::size_t n) {
#ifdef KESTREL_TRANSPOSE_SSE
  __m128 r0 = _mm_loadu_ps(g);
  __m128 r1 = _mm_loadu_ps(g + m);
  __m128 r2 = _mm_loadu_ps(g + 2 * m);
  __m128 r3 = _mm_loadu_ps(g + 3 * m);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  _mm_storeu_ps(f, r0);
  _mm_storeu_ps(f + n, r1);
  _mm_storeu_ps(f + 2 * n, r2);
  _mm_storeu_ps(f + 3 * n, r3);
#else
  for (std::size_t a = 0; a < 4; ++a)
    for (std::size_t b = 0; b < 4; ++b) f[a + b * n] = g[a * m + b];
#endif
}

// One tile: records j0..j1-1, points i0..i1-1; the 4 x 4 blocks first, the
// ragged edges value by value.
void transpose_tile(const float* g, float* f, std::size_t n, std::size_t m,
                    std::size_t j0, std::size_t j1, std::size_t i0, std::size_t i1) {
  const std::size_t j4 = j0 + (j1 - j0) / 4 * 4;
  const std::size_t i4 = i0 + (i1 - i0) / 4 * 4;
  for (std::size_t j = j0; j < j4; j += 4)
    for (std::size_t i = i0; i < i4; i += 4) transpose4x4(g + j * m + i, m, f + j + i * n, n);
  for (std::size_t j = j0; j < j1; ++j)
    for (std::size_t i = (j < j4 ? i4 : i0); i < i1; ++i) f[j + i * n] = g[j * m + i];
}

}  // namespace

void transpose_section(const float* g, float* f, int nt, int lx) {
  const auto n = static_cast<std::size_t>(nt);
  const auto m = static_cast<std::size_t>(lx);
  for (std::size_t i0 = 0; i0 < m; i0 += kTile)
    for (std::size_t j0 = 0; j0 < n; j0 += kTile)
      transpose_tile(g, f, n, m, j0, std::min(n, j0 + kTile), i0, std::min(m, i0 + kTile));
}

}  // namespace kestrel
