// The codec one code at a time, exactly as the packed layout is defined:
// the yardstick for the specialised loops.
#include <cmath>

#include "codec_reference.h"

namespace kestrel {

void gbytesb_reference(const int32_t* IPAK, int32_t* IX, int NBITS,
                       int64_t NWDS) {
  const int64_t f = 32 / NBITS;
  const uint32_t mask = NBITS >= 31 ? 0x7FFFFFFFu : (1u << NBITS) - 1u;
  for (int64_t n = 0; n < NWDS; ++n) {
    const uint32_t h = static_cast<uint32_t>(IPAK[n / f]);
    const int64_t j = n % f;
    IX[n] = static_cast<int32_t>((h >> (NBITS * (f - 1 - j))) & mask);
  }
}

void paccrn_unpack_reference(float* X, const int32_t* IX, int64_t NWDS,
                             int NBITS, float& XLO, float& XHI) {
  const double A = std::ldexp(1.0, NBITS < 31 ? NBITS : 31) - 1.0;
  const float d = XHI - XLO;
  if (std::fabs(d) <= 1e-38f) {
    float v;
    if (XHI >= 0 && XLO >= 0) {
      v = XLO;
      XHI = v;
    } else if (XHI <= 0 && XLO <= 0) {
      v = XHI;
      XLO = v;
    } else if (std::fabs(XHI) >= std::fabs(XLO)) {
      v = XLO;
      XHI = v;
    } else {
      v = XHI;
      XLO = v;
    }
    for (int64_t i = 0; i < NWDS; ++i) X[i] = v;
    return;
  }
  const double s = static_cast<double>(d) / A;
  for (int64_t i = 0; i < NWDS; ++i) {
    const float x = static_cast<float>(static_cast<double>(XLO) + s * IX[i]);
    const float diff = x - XHI;
    X[i] = s / 2 > std::fabs(static_cast<double>(diff)) ? XHI : x;
  }
}

}  // namespace kestrel
