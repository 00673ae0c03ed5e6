#include "driver/amean2.h"

#include "contour/special_value.h"

namespace kestrel {

float amean2(const float* a, int ni, int nj, int ioff, int joff) {
  const int rows = ni - ioff, cols = nj - joff;
  if (rows <= 0 || cols <= 0) return 0.0f;
  // A single-precision running sum stops growing once it reaches 2^24
  // times a value, and the store holds 18.5 million values: sum in double.
  // Missing points (1.0E38) and values that are not finite are left out.
  double sum = 0;
  long count = 0;
  for (int j = 0; j < cols; ++j) {
    const float* col = a + static_cast<long>(j) * ni;
    for (int i = 0; i < rows; ++i) {
      if (!is_data(col[i])) continue;
      sum += col[i];
      ++count;
    }
  }
  return count == 0 ? 0.0f : static_cast<float>(sum / static_cast<double>(count));
}

}  // namespace kestrel
