// Codes of NBITS bits in packed words: f = 32 / NBITS codes per 32-bit
// half-word, the first code in the highest used bits.
#pragma once

#include <cstdint>

namespace kestrel {

// gbytesb: extracts NWDS codes of NBITS bits from IPAK into IX[0..NWDS-1]
// (for NBITS = 32 the top bit is masked off). Reads only the ceil(NWDS / f)
// words that hold codes. NBITS above 32 (or below 1) writes
// "0*** ERROR *** GBYTESB: NBITS > 32 IS ILLEGAL." (or "... NBITS < 1 IS
// ILLEGAL.") on unit 6 and aborts the run.
void gbytesb(const int32_t* IPAK, int32_t* IX, int NBITS, int64_t NWDS);

// sbytesb: the inverse: clears the ceil(NWDS / 2f) packed words (2 host words
// each) of IPAK and stores the NWDS codes of IX into them. Messages as for
// gbytesb, with SBYTESB.
void sbytesb(int32_t* IPAK, const int32_t* IX, int NBITS, int64_t NWDS);

}  // namespace kestrel
