// The plain forms of the unpacking, one code at a time as the format
// defines it: the fast paths of records/paccrn.h and records/bit_fields.h
// are tested against them.
#pragma once

#include <cstdint>

namespace kestrel {

void gbytesb_reference(const int32_t* IPAK, int32_t* IX, int NBITS,
                       int64_t NWDS);
void paccrn_unpack_reference(float* X, const int32_t* IX, int64_t NWDS,
                             int NBITS, float& XLO, float& XHI);

}  // namespace kestrel
