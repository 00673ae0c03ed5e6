// The codec of packed fields: values against a field's minimum and maximum
// as NBITS-bit codes (their layout in bit_fields.h).
#pragma once

#include <cstdint>

namespace kestrel {

// paccrn: MODE < 0 unpacks NWDS codes from IPAK into values X[0..NWDS-1]
// against XLO and XHI (adjusted when the field is constant); MODE >= 0 packs
// X into IPAK, setting XLO and XHI to the field's extremes, and replaces X by
// the values a reader will unpack. IX receives the codes; it may be the
// storage of X itself (recup2 unpacks in place), otherwise it must not
// overlap X. NBITS outside 2..32 stops the run: End::BitCountAbove32 (PACCRN -1, above
// 32) or End::BitCountBelow2 (PACCRN -2, below 2).
void paccrn(float* X, int32_t* IX, int32_t* IPAK, int64_t NWDS, int NBITS,
            float& XLO, float& XHI, int MODE);

}  // namespace kestrel
