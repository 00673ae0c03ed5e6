
#include "records/code_kernels.h"
#include "records/codec.h"
#include "records/host.h"
#include "records/unpack_abort.h"

namespace kestrel {

namespace {

[[noreturn]] void fail(const char* what) {
  unpack_abort("0*** ERROR *** ", "GBYTESB", what);
}

}  // namespace

void gbytesb(const int32_t* IPAK, int32_t* IX, int NBITS, int64_t NWDS) {
  if (NBITS > 32) fail("NBITS > 32 IS ILLEGAL.");
  if (NBITS < 1) fail("NBITS < 1 IS ILLEGAL.");
  if (machtyp.MACHINE != 2) fail("ILLEGAL MACHINE TYPE.");
  if (NWDS <= 0) return;
  // int32_t and uint32_t may alias: the codes are stored as unsigned words.
  codes::extractor_for(NBITS)(IPAK, 0, NWDS, reinterpret_cast<uint32_t*>(IX));
}

}  // namespace kestrel
