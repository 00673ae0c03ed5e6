#include <bit>
#include <cstring>

#include "records/ieee_word.h"
#include "records/real_format.h"
#include "records/unpack.h"
#include "records/unpack_abort.h"

namespace kestrel {

namespace {

[[noreturn]] void fail(const char* what) {
  unpack_abort("0 *** ERROR *** ", "IEEEUP", what);
}

}  // namespace

void ieeeup(int64_t NWDS, float* X, int32_t* IBUF9) {
  // Only IEEE reals stored low-order word first with 32-bit integers are
  // converted here; other hosts are refused at start-up by check_host().
  if (host_real_format() != RealFormat::IeeeLowFirst)
    fail("UNKNOWN MACHINE FORMAT.");
  for (int64_t i = 0; i < NWDS; ++i) {
    int32_t* pair = IBUF9 + 2 * i;
    clear_negative_zero(pair);
    const Binary32 r = binary32_of(static_cast<uint32_t>(pair[0]),
                                   static_cast<uint32_t>(pair[1]));
    if (r.overflow) fail("IEEE 32-BIT OVERFLOW.");
    X[i] = std::bit_cast<float>(r.bits == 0x80000000u ? 0u : r.bits);
  }
}

}  // namespace kestrel
