// fscal: the power-of-ten scale that gives a field four significant digits.
#include "contour/fscal.h"

#include <cmath>

#include "contour/precon2.h"

namespace kestrel {
namespace {

// 10 to an integer power in single precision, by repeated squaring as the
// compiler's own integer power does. A power beyond the float range (a
// field whose largest magnitude is below about 1e-35) is held at 1e38 so
// that the scale stays finite: the field then keeps fewer digits instead of
// becoming infinite.
float power_of_ten(int n) {
  if (n > 38) n = 38;
  unsigned m = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
  float x = 10.0f;
  float y = (m % 2) ? x : 1.0f;
  while (m >>= 1) {
    x = x * x;
    if (m % 2) y = y * x;
  }
  return n < 0 ? 1.0f / y : y;
}

}  // namespace

float fscal(float amax, float amin) {
  const float a = std::fmax(std::fabs(amax), std::fabs(amin));
  // An infinite or undefined extreme has no digits to count: leave the
  // field unscaled.
  if (a == 0.0f || !std::isfinite(a)) return 1.0f;
  int k = static_cast<int>(std::trunc(std::log10(a)));
  if (a < 1.0f) k -= 1;
  float s = power_of_ten(3 - k);
  // Rounding can carry 9999.5 up to five digits: one power less then.
  if (std::trunc(s * a + 0.5f) >= 10000.0f) s = s / 10.0f;
  return s;
}

}  // namespace kestrel
