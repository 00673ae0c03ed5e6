// The codec of packed fields: values against a field's minimum and maximum
// as NBITS-bit codes, f = 32 / NBITS codes per 32-bit half-word, the first
// code in the highest used bits.
#pragma once

#include <cstdint>

namespace kestrel {

// paccrn: MODE < 0 unpacks NWDS codes from IPAK into values X[0..NWDS-1]
// against XLO and XHI (adjusted when the field is constant); MODE >= 0 packs
// X into IPAK, setting XLO and XHI to the field's extremes, and replaces X by
// the values a reader will unpack. IX receives the codes; it may be the
// storage of X itself (recup2 unpacks in place), otherwise it must not
// overlap X. NBITS outside 2..32 ends the run with xit("PACCRN", -1) (above
// 32) or xit("PACCRN", -2) (below 2).
void paccrn(float* X, int32_t* IX, int32_t* IPAK, int64_t NWDS, int NBITS,
            float& XLO, float& XHI, int MODE);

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
