#include "driver/ismin.h"

namespace kestrel {

int ismin(int n, const float* a, int inc) {
  if (n <= 0) return 0;
  if (inc <= 0) inc = 1;  // a step of 0 or less would never reach N
  long best = 1;
  for (long k = 1L + inc; k <= n; k += inc)
    if (a[k - 1] < a[best - 1]) best = k;
  return static_cast<int>(best);
}

}  // namespace kestrel
