#pragma once

namespace kestrel {

// The arithmetic mean of A(i, j), i = 1..NI-IOFF, j = 1..NJ-JOFF, of the
// array A with leading dimension NI; 0 when that block is empty.
float amean2(const float* a, int ni, int nj, int ioff, int joff);

}  // namespace kestrel
