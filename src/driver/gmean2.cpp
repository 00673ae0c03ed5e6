#include "driver/gmean2.h"

#include "contour/special_value.h"

#include <cmath>

namespace kestrel {

float gmean2(const float* a, int ni, int nj, int ioff, int joff) {
  const int rows = ni - ioff, cols = nj - joff;
  if (rows <= 0 || cols <= 0) return 0.0f;
  // Summed in double for the reason given in amean2.
  // Missing points are left out, as in amean2.
  double sum = 0;
  long count = 0;
  for (int j = 0; j < cols; ++j) {
    const float* col = a + static_cast<long>(j) * ni;
    for (int i = 0; i < rows; ++i) {
      if (!is_data(col[i])) continue;
      sum += std::log(static_cast<double>(col[i]));
      ++count;
    }
  }
  if (count == 0) return 0.0f;
  return static_cast<float>(std::exp(sum / static_cast<double>(count)));
}

}  // namespace kestrel
