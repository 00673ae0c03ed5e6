/*
 * Converts one binary64 file word (two host words, high half first) into a host real. It ends the
 * run through unpack_abort when the host stores reals in another format or the magnitude overflows
 * binary32.
 */
#include <bit>

#include "records/ieee_word.h"
#include "records/real_format.h"
#include "records/unpack.h"
#include "records/unpack_abort.h"

namespace kestrel {

namespace {

[[noreturn]] void fail(const char* what) {
  unpack_abort("0 *** ERROR *** ", "DECODR2", what);
}

}  // namespace

void decodr2(int32_t* W, float& X) {
  if (host_real_format() != RealFormat::IeeeLowFirst)
    fail("UNKNOWN MACHINE FORMAT.");
  // This rewrites W itself, so the caller's word also loses its negative zero before conversion.
  clear_negative_zero(W);
  const Binary32 r =
      binary32_of(static_cast<uint32_t>(W[0]), static_cast<uint32_t>(W[1]));
  if (r.overflow) fail("IEEE 32-BIT OVERFLOW.");
  X = std::bit_cast<float>(r.bits);
}

}  // namespace kestrel
