#pragma once

namespace kestrel {

// The arithmetic mean of A(i, j), i = 1..NI-IOFF, j = 1..NJ-JOFF, of the
// array A with leading dimension NI, over its data values only (missing
// points, 1.0E38, and values that are not finite are left out); 0 when the
// block holds no data value.
float amean2(const float* a, int ni, int nj, int ioff, int joff);

}  // namespace kestrel
