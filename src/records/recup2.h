// Unpacking of the record left in the record buffer by recget into host
// reals, for every packing density and kind.
#pragma once

#include <cstdint>

namespace kestrel {

// The number of host reals recup2 writes for the record whose label is in
// IBUF[0..7] (calls lblchk, so an impossible label ends the run).
int64_t recup2_count(const int32_t* IBUF);

// recup2: unpacks the record in IBUF (label and data record as recget left
// them) into G[0 .. recup2_count(IBUF) - 1]. Negative zeros of numeric data
// words are cleared in IBUF itself; nothing else in IBUF changes.
void recup2(float* G, int32_t* IBUF);

}  // namespace kestrel
