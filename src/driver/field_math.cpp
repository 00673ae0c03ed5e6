// amean2, gmean2, ismin: sums and searches over the field store.
#include "driver/field_math.h"

#include <cmath>

#include "contour/special_value.h"

namespace kestrel {
namespace {

// The sum of f(value) over the data values of the block, and their count.
// A single-precision running sum stops growing once it reaches 2^24 times a
// value, and the store holds 18.5 million values: the sum is kept in double.
template <class F>
double sum_of_data(const float* a, int rows, int cols, int ni, long& count, F f) {
  double sum = 0;
  count = 0;
  for (int j = 0; j < cols; ++j) {
    const float* col = a + static_cast<long>(j) * ni;
    for (int i = 0; i < rows; ++i) {
      if (!is_data(col[i])) continue;
      sum += f(col[i]);
      ++count;
    }
  }
  return sum;
}

}  // namespace

float amean2(const float* a, int ni, int nj, int ioff, int joff) {
  const int rows = ni - ioff, cols = nj - joff;
  if (rows <= 0 || cols <= 0) return 0.0f;
  long count = 0;
  const double sum = sum_of_data(a, rows, cols, ni, count,
                                 [](float v) { return static_cast<double>(v); });
  return count == 0 ? 0.0f : static_cast<float>(sum / static_cast<double>(count));
}

float gmean2(const float* a, int ni, int nj, int ioff, int joff) {
  const int rows = ni - ioff, cols = nj - joff;
  if (rows <= 0 || cols <= 0) return 0.0f;
  long count = 0;
  const double sum = sum_of_data(a, rows, cols, ni, count, [](float v) {
    return std::log(static_cast<double>(v));
  });
  if (count == 0) return 0.0f;
  return static_cast<float>(std::exp(sum / static_cast<double>(count)));
}

int ismin(int n, const float* a, int inc) {
  if (n <= 0) return 0;
  if (inc <= 0) inc = 1;  // a step of 0 or less would never reach N
  long best = 1;
  for (long k = 1L + inc; k <= n; k += inc)
    if (a[k - 1] < a[best - 1]) best = k;
  return static_cast<int>(best);
}

}  // namespace kestrel
