#include "records/recup2.h"

#include <algorithm>
#include <cstring>

#include "records/binary64.h"
#include "records/host.h"
#include "records/label.h"
#include "records/paccrn.h"

namespace kestrel {

namespace {

// q, the leading complex values of a SPEC record whose imaginary part is
// zero, from the leading digits of KHEM.
int64_t spec_zero_count(int32_t KHEM) {
  return KHEM <= 99999 ? KHEM / 1000 : KHEM / 10000;
}

// Host words copied unchanged for densities 0 and 1 (the text kinds at 1).
int64_t copied_words(const int32_t* IBUF, int64_t LWDS) {
  return is_kind(IBUF, "CHAR") ? LWDS * machtyp.MACHINE : LWDS * machtyp.INTSIZE;
}

void unpack_packed(float* G, int32_t* IBUF, int64_t LWDS, int NPACK) {
  const int M = machtyp.MACHINE;
  int32_t* data = IBUF + kLabelWords;
  float XLO = 0, XHI = 0;
  decodr2(data, XLO);
  decodr2(data + M, XHI);
  const bool spec = is_kind(IBUF, "SPEC");
  // An empty SPEC record still carries its first-value word; it has no value
  // to put it in.
  if (spec && LWDS == 0) return;
  int64_t k = 0, s = 2 * M, NV = LWDS;
  if (spec) {
    decodr2(data + 2 * M, G[0]);
    k = machtyp.INTSIZE;
    s = 3 * M;
    NV = LWDS - 1;
  }
  float* X = G + k;
  paccrn(X, reinterpret_cast<int32_t*>(X), data + s, NV, 64 / NPACK, XLO, XHI, -1);
}

void zero_imaginary_parts(float* G, const int32_t* IBUF, int64_t LWDS) {
  if (is_kind(IBUF, "SPEC")) {
    // Never past the record's own complex values, whatever KHEM says.
    const int64_t q = std::min<int64_t>(spec_zero_count(IBUF[kKhem]), LWDS / 2);
    for (int64_t i = 0; i < q; ++i) G[2 * i + 1] = 0;
  } else if (is_kind(IBUF, "FOUR") && IBUF[kLx] > 0) {
    for (int64_t r = 0; r < IBUF[kLy]; ++r) G[1 + 2 * int64_t{IBUF[kLx]} * r] = 0;
  }
}

}  // namespace

int64_t recup2_count(const int32_t* IBUF) {
  int64_t LR = 0, LWDS = 0;
  int NPACK = 0;
  lblchk(LR, LWDS, NPACK, IBUF);
  if (NPACK == 0 || (NPACK == 1 && (is_kind(IBUF, "LABL") || is_kind(IBUF, "CHAR"))))
    return copied_words(IBUF, LWDS);
  return LWDS;
}

void recup2(float* G, int32_t* IBUF) {
  int64_t LR = 0, LWDS = 0;
  int NPACK = 0;
  lblchk(LR, LWDS, NPACK, IBUF);
  const bool text = is_kind(IBUF, "LABL") || is_kind(IBUF, "CHAR");
  if (NPACK == 0 || (NPACK == 1 && text)) {
    std::memcpy(G, IBUF + kLabelWords, 4 * copied_words(IBUF, LWDS));
    return;
  }
  if (NPACK == 1) {
    ieeeup(LWDS, G, IBUF + kLabelWords);
    return;
  }
  unpack_packed(G, IBUF, LWDS, NPACK);
  zero_imaginary_parts(G, IBUF, LWDS);
}

}  // namespace kestrel
