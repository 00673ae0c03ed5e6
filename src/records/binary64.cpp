// binary64 file words into host reals: ieeeup for arrays, decodr2 for one
// value. Only IEEE hosts that store reals low-order word first with 32-bit
// integers convert here; other hosts are refused at start-up by check_host().

#include "records/binary64.h"

#include <bit>

#include "records/real_format.h"
#include "records/unpack_abort.h"

namespace kestrel {

namespace {

// One file word, given as its two host words, as a binary32 bit pattern, or
// an overflow when the magnitude is 2^129 or more (the exponent field above
// 1151). The exponent is re-biased from 1023 to 127 and the fraction cut to
// its top 23 bits without rounding; exponent fields below 896 give +0.
// Exponent field 1151 gives the all-ones binary32 exponent.
struct Binary32 {
  bool overflow;
  uint32_t bits;
};

Binary32 binary32_of(uint32_t hi, uint32_t lo) {
  if (hi == 0 && lo == 0) return {false, 0};
  const int32_t e = static_cast<int32_t>((hi >> 20) & 0x7FFu) - 896;
  if (e > 255) return {true, 0};
  if (e < 0) return {false, 0};
  return {false, (hi & 0x80000000u) | (static_cast<uint32_t>(e) << 23) |
                     ((hi & 0xFFFFFu) << 3) | (lo >> 29)};
}

// A negative zero file word (only the sign bit of the high half set) is
// cleared to a positive zero in the buffer itself.
void clear_negative_zero(int32_t* pair) {
  if (static_cast<uint32_t>(pair[0]) == 0x80000000u && pair[1] == 0) pair[0] = 0;
}

[[noreturn]] void fail(const char* routine, const char* what) {
  unpack_abort("0 *** ERROR *** ", routine, what);
}

}  // namespace

void ieeeup(int64_t NWDS, float* X, int32_t* IBUF9) {
  if (host_real_format() != RealFormat::IeeeLowFirst)
    fail("IEEEUP", "UNKNOWN MACHINE FORMAT.");
  for (int64_t i = 0; i < NWDS; ++i) {
    int32_t* pair = IBUF9 + 2 * i;
    clear_negative_zero(pair);
    const Binary32 r = binary32_of(static_cast<uint32_t>(pair[0]),
                                   static_cast<uint32_t>(pair[1]));
    if (r.overflow) fail("IEEEUP", "IEEE 32-BIT OVERFLOW.");
    X[i] = std::bit_cast<float>(r.bits == 0x80000000u ? 0u : r.bits);
  }
}

void decodr2(int32_t* W, float& X) {
  if (host_real_format() != RealFormat::IeeeLowFirst)
    fail("DECODR2", "UNKNOWN MACHINE FORMAT.");
  clear_negative_zero(W);
  const Binary32 r =
      binary32_of(static_cast<uint32_t>(W[0]), static_cast<uint32_t>(W[1]));
  if (r.overflow) fail("DECODR2", "IEEE 32-BIT OVERFLOW.");
  X = std::bit_cast<float>(r.bits);
}

}  // namespace kestrel
