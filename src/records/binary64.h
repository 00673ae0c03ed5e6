// The conversion of binary64 file words (pairs of host words, high-order
// half first) into host reals.
#pragma once

#include <cstdint>

namespace kestrel {

// ieeeup: converts the NWDS binary64 file words starting at IBUF9 into
// X[0..NWDS-1]: the exponent re-biased, the fraction truncated to 23 bits;
// magnitudes below 2^-127 and negative zeros give 0. A magnitude of 2^129 or
// more writes "0 *** ERROR *** IEEEUP: IEEE 32-BIT OVERFLOW." on unit 6 and
// aborts the run (abort_run, exit status 134).
void ieeeup(int64_t NWDS, float* X, int32_t* IBUF9);

// decodr2: converts the one binary64 file word at W (two host words) into X,
// as ieeeup does except that a negative result of zero magnitude keeps its
// sign; its overflow message is "0 *** ERROR *** DECODR2: IEEE 32-BIT
// OVERFLOW.".
void decodr2(int32_t* W, float& X);

}  // namespace kestrel
