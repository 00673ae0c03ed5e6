#pragma once

namespace kestrel {

// The 1-based index of the smallest of A(1), A(1+INC), A(1+2*INC), ... up
// to index N; the first of equal smallest values. 0 when N <= 0.
int ismin(int n, const float* a, int inc);

}  // namespace kestrel
