// Sums and searches over a block of the field store (column-major, leading
// dimension NI), over its data values only: missing points (1.0E38) and
// values that are not finite are left out.
#pragma once

namespace kestrel {

// The arithmetic mean of A(i, j), i = 1..NI-IOFF, j = 1..NJ-JOFF; 0 when the
// block holds no data value.
float amean2(const float* a, int ni, int nj, int ioff, int joff);

// The geometric mean of the same block, as amean2. Every data value must be
// positive; 0 when the block holds none.
float gmean2(const float* a, int ni, int nj, int ioff, int joff);

// The 1-based index of the smallest of A(1), A(1+INC), A(1+2*INC), ... up
// to index N; the first of equal smallest values. 0 when N <= 0.
int ismin(int n, const float* a, int inc);

}  // namespace kestrel
