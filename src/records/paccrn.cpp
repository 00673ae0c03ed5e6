#include "records/paccrn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "io/ends.h"
#include "records/bit_fields.h"
#include "records/code_kernels.h"
#include "records/host.h"

namespace kestrel {

namespace {

constexpr float kConstantTolerance = 1e-38f;

// The one value of a constant field; the extreme on the other side is moved
// onto it, so XLO == XHI afterwards.
float constant_value(float& XLO, float& XHI) {
  const bool lo_is_v = (XHI >= 0 && XLO >= 0) ||
                       (!(XHI <= 0 && XLO <= 0) && std::fabs(XHI) >= std::fabs(XLO));
  if (lo_is_v) {
    XHI = XLO;
    return XLO;
  }
  XLO = XHI;
  return XHI;
}

codes::Scale scale_of(float d, double A, float XLO, float XHI) {
  return codes::make_scale(d, A, XLO, XHI);
}

// Codes and values may share storage (IX == X): codes are then only ever
// held in a local block, and X is written after its block was read.
void unpack(float* X, int32_t* IX, const int32_t* IPAK, int64_t NWDS,
            int NBITS, double A, float& XLO, float& XHI) {
  const bool shared = static_cast<void*>(IX) == static_cast<void*>(X);
  if (!shared) gbytesb(IPAK, IX, NBITS, NWDS);
  const float d = XHI - XLO;
  if (std::fabs(d) <= kConstantTolerance) {
    std::fill(X, X + std::max<int64_t>(NWDS, 0), constant_value(XLO, XHI));
    return;
  }
  const codes::Scale k = scale_of(d, A, XLO, XHI);
  if (!shared) {
    for (int64_t i = 0; i < NWDS; i += 2048)
      codes::convert(reinterpret_cast<const uint32_t*>(IX) + i,
                     std::min<int64_t>(2048, NWDS - i), X + i, k);
    return;
  }
  if (k.interval) {
    codes::convert_packed(IPAK, NBITS, NWDS, X, k);
    return;
  }
  // About 2048 codes at a time (whole half-words), extracted into a block
  // that stays in the first-level cache, then converted.
  const int64_t f = 32 / NBITS;
  const int64_t block = (2048 / f) * f;
  const codes::Extractor extract = codes::extractor_for(NBITS);
  uint32_t buf[2048];
  for (int64_t i = 0; i < NWDS; i += block) {
    const int64_t n = std::min(block, NWDS - i);
    extract(IPAK, i / f, n, buf);
    codes::convert(buf, n, X + i, k);
  }
}

void pack(float* X, int32_t* IX, int32_t* IPAK, int64_t NWDS, int NBITS,
          double A, float& XLO, float& XHI) {
  float lo = 1e38f, hi = -1e38f;
  for (int64_t i = 0; i < NWDS; ++i) {
    lo = std::min(lo, X[i]);
    hi = std::max(hi, X[i]);
  }
  XLO = lo;
  XHI = hi;
  const float d = XHI - XLO;
  if (std::fabs(d) <= kConstantTolerance) {
    const int32_t zero = 0;
    for (int64_t i = 0; i < NWDS * machtyp.INTSIZE; ++i)
      std::memcpy(IX + i, &zero, sizeof zero);
    const float v = constant_value(XLO, XHI);
    sbytesb(IPAK, IX, NBITS, NWDS);
    std::fill(X, X + std::max<int64_t>(NWDS, 0), v);
    return;
  }
  const double c = A / static_cast<double>(d);
  for (int64_t i = 0; i < NWDS; ++i) {
    const double t = 0.5 + c * static_cast<double>(X[i] - XLO);
    // Truncation towards zero; values outside the field's range (NaN) are
    // held to the codes' range rather than converted out of range.
    const int32_t code = t >= 0 ? static_cast<int32_t>(std::min(t, A)) : 0;
    std::memcpy(IX + i, &code, sizeof code);
  }
  sbytesb(IPAK, IX, NBITS, NWDS);
  const codes::Scale k = scale_of(d, A, XLO, XHI);
  for (int64_t i = 0; i < NWDS; ++i) {
    uint32_t code;
    std::memcpy(&code, IX + i, sizeof code);
    X[i] = codes::value_of(code, k);
  }
}

}  // namespace

void paccrn(float* X, int32_t* IX, int32_t* IPAK, int64_t NWDS, int NBITS,
            float& XLO, float& XHI, int MODE) {
  if (NBITS > 32) stop_run(End::BitCountAbove32);
  if (NBITS < 2) stop_run(End::BitCountBelow2);
  const double A = std::ldexp(1.0, std::min(NBITS, 31)) - 1.0;
  if (MODE < 0)
    unpack(X, IX, IPAK, NWDS, NBITS, A, XLO, XHI);
  else
    pack(X, IX, IPAK, NWDS, NBITS, A, XLO, XHI);
}

}  // namespace kestrel
