// The extremes of a 2-D array of data values.
#pragma once

namespace kestrel {

// Largest / smallest data value of the NI x NJ block F (first index
// fastest): missing points (1.0E38) and values that are not finite take no
// part; 0 when the block holds no data value, F(1,1) itself when NI or NJ is
// not positive.
float amxx(const float* f, int ni, int nj);

float amnx(const float* f, int ni, int nj);

}  // namespace kestrel
