// The conversion of one binary64 file word, given as its two host words,
// into a binary32 bit pattern on an IEEE host with 32-bit words.
#pragma once

#include <cstdint>

namespace kestrel {

// The bit pattern, or nothing when the magnitude is 2^129 or more (the
// exponent field above 1151). The exponent is re-biased from 1023 to 127 and
// the fraction cut to its top 23 bits without rounding; exponent fields
// below 896 give +0. Exponent field 1151 gives the all-ones binary32
// exponent.
struct Binary32 {
  bool overflow;
  uint32_t bits;
};

inline Binary32 binary32_of(uint32_t hi, uint32_t lo) {
  if (hi == 0 && lo == 0) return {false, 0};
  const int32_t e = static_cast<int32_t>((hi >> 20) & 0x7FFu) - 896;
  if (e > 255) return {true, 0};
  if (e < 0) return {false, 0};
  return {false, (hi & 0x80000000u) | (static_cast<uint32_t>(e) << 23) |
                     ((hi & 0xFFFFFu) << 3) | (lo >> 29)};
}

// A negative zero file word (only the sign bit of the high half set) is
// cleared to a positive zero in the buffer itself.
inline void clear_negative_zero(int32_t* pair) {
  if (static_cast<uint32_t>(pair[0]) == 0x80000000u && pair[1] == 0) pair[0] = 0;
}

}  // namespace kestrel
