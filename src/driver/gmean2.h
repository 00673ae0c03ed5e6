#pragma once

namespace kestrel {

// The geometric mean of A(i, j), i = 1..NI-IOFF, j = 1..NJ-JOFF, of the
// array A with leading dimension NI, over its data values only, as amean2.
// Every data value must be positive; 0 when the block holds none.
float gmean2(const float* a, int ni, int nj, int ioff, int joff);

}  // namespace kestrel
