// The inner loops of the codec: extraction of NBITS-bit codes from packed
// half-words, one specialised loop per NBITS, and the conversion of codes to
// values. Shared by gbytesb and the in-place unpacking of paccrn.
#pragma once

#include <cmath>
#include <cstdint>

namespace kestrel::codes {

// 2^min(NBITS, 31) - 1: for NBITS = 32 the top bit of a code never counts.
constexpr uint32_t mask_of(int nbits) {
  return nbits >= 31 ? 0x7FFFFFFFu : (1u << nbits) - 1u;
}

// Extracts `n` codes, starting with the first code of half-word `word`, into
// out[0..n-1]. Reads only the half-words that hold those codes.
using Extractor = void (*)(const int32_t* ipak, int64_t word, int64_t n,
                           uint32_t* out);

// The extractor for 1 <= nbits <= 32.
Extractor extractor_for(int nbits);

// Values of codes against the field's minimum: x = binary32(lo + s * code),
// taken as hi when it lies within half a step of it.
//
// x rises (or, for hi < lo, falls) monotonically with the code, and so does
// the binary32 difference x - hi; the codes whose value is snapped to hi are
// therefore one interval [snap_first, snap_first + snap_span], found once per
// field by bisection. The fast loop then needs one compare per value instead
// of the difference, its magnitude and a compare in double. For a scale that
// is not finite the interval is not used (`interval` false).
struct Scale {
  double lo;
  double s;
  double half_s;
  float hi;
  bool interval = false;
  uint32_t snap_first = 0;
  uint32_t snap_span = 0;  // with snap_first = UINT32_MAX: no code snaps
};

// The scale of a field of span d (binary32) for codes 0..A.
Scale make_scale(float d, double A, float lo, float hi);

inline float value_of(uint32_t code, const Scale& k) {
  const float x = static_cast<float>(k.lo + k.s * static_cast<int32_t>(code));
  const float diff = x - k.hi;
  return k.half_s > static_cast<double>(std::fabs(diff)) ? k.hi : x;
}

void convert(const uint32_t* codes, int64_t n, float* x, const Scale& k);

// Extraction and conversion in one pass, straight from the packed
// half-words into x[0..n-1], no code held in memory: codes of `nbits` bits
// (1..32) from the start of ipak. Needs a scale with its snap interval.
void convert_packed(const int32_t* ipak, int nbits, int64_t n, float* x,
                    const Scale& k);

}  // namespace kestrel::codes
