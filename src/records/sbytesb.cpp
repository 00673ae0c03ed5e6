
/*
 * Packs NWDS codes of NBITS bits into 32-bit words, 32/NBITS codes to a word with the first code
 * highest; the output is zeroed first, in whole pairs of words.
 */
#include "records/code_kernels.h"
#include "records/codec.h"
#include "records/host.h"
#include "records/unpack_abort.h"

namespace kestrel {

namespace {

[[noreturn]] void fail(const char* what) {
  unpack_abort("0*** ERROR *** ", "SBYTESB", what);
}

}  // namespace

void sbytesb(int32_t* IPAK, const int32_t* IX, int NBITS, int64_t NWDS) {
  if (NBITS > 32) fail("NBITS > 32 IS ILLEGAL.");
  if (NBITS < 1) fail("NBITS < 1 IS ILLEGAL.");
  if (machtyp.MACHINE != 2) fail("ILLEGAL MACHINE TYPE.");
  if (NWDS <= 0) return;
  const int64_t f = 32 / NBITS;
  const uint32_t mask = codes::mask_of(NBITS);
  // NBITS=12 gives f=2 and shifts of 12 and 0, leaving each word's top 8 bits zero; NWDS=5 gives
  // (5+3)/4=2 pairs, so four words are zeroed.
  const int64_t packed_words = (NWDS + 2 * f - 1) / (2 * f);
  uint32_t* out = reinterpret_cast<uint32_t*>(IPAK);
  for (int64_t i = 0; i < packed_words * machtyp.MACHINE; ++i) out[i] = 0;
  for (int64_t n = 0; n < NWDS; ++n) {
    const int64_t j = n % f;
    out[n / f] |= (static_cast<uint32_t>(IX[n]) & mask) << (NBITS * (f - 1 - j));
  }
}

}  // namespace kestrel
