#pragma once

namespace kestrel {

// The geometric mean of A(i, j), i = 1..NI-IOFF, j = 1..NJ-JOFF, of the
// array A with leading dimension NI. Every value must be positive; 0 when
// the block is empty.
float gmean2(const float* a, int ni, int nj, int ioff, int joff);

}  // namespace kestrel
