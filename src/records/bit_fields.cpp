// Codes of NBITS bits taken from and stored into packed words: f = 32 / NBITS
// codes per 32-bit half-word, the first code in the highest used bits.

#include "records/bit_fields.h"

#include "records/code_kernels.h"
#include "records/host.h"
#include "records/unpack_abort.h"

namespace kestrel {

namespace {

[[noreturn]] void fail(const char* routine, const char* what) {
  unpack_abort("0*** ERROR *** ", routine, what);
}

}  // namespace

void gbytesb(const int32_t* IPAK, int32_t* IX, int NBITS, int64_t NWDS) {
  if (NBITS > 32) fail("GBYTESB", "NBITS > 32 IS ILLEGAL.");
  if (NBITS < 1) fail("GBYTESB", "NBITS < 1 IS ILLEGAL.");
  if (machtyp.MACHINE != 2) fail("GBYTESB", "ILLEGAL MACHINE TYPE.");
  if (NWDS <= 0) return;
  // int32_t and uint32_t may alias: the codes are stored as unsigned words.
  codes::extractor_for(NBITS)(IPAK, 0, NWDS, reinterpret_cast<uint32_t*>(IX));
}

void sbytesb(int32_t* IPAK, const int32_t* IX, int NBITS, int64_t NWDS) {
  if (NBITS > 32) fail("SBYTESB", "NBITS > 32 IS ILLEGAL.");
  if (NBITS < 1) fail("SBYTESB", "NBITS < 1 IS ILLEGAL.");
  if (machtyp.MACHINE != 2) fail("SBYTESB", "ILLEGAL MACHINE TYPE.");
  if (NWDS <= 0) return;
  const int64_t f = 32 / NBITS;
  const uint32_t mask = codes::mask_of(NBITS);
  const int64_t packed_words = (NWDS + 2 * f - 1) / (2 * f);
  uint32_t* out = reinterpret_cast<uint32_t*>(IPAK);
  for (int64_t i = 0; i < packed_words * machtyp.MACHINE; ++i) out[i] = 0;
  for (int64_t n = 0; n < NWDS; ++n) {
    const int64_t j = n % f;
    out[n / f] |= (static_cast<uint32_t>(IX[n]) & mask) << (NBITS * (f - 1 - j));
  }
}

}  // namespace kestrel
