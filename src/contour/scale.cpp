#include "contour/scale.h"

#include <cmath>
#include <cstddef>

#include "contour/special_value.h"

namespace kestrel {

// ---- The automatic scale ------------------------------------------------------------

namespace {

// 100 x (trunc(x) / 100) with integer division toward zero, done in reals
// so that no value can overflow an integer.
float whole_hundreds(float x) {
  const double t = std::trunc(static_cast<double>(x));
  return static_cast<float>(100.0 * std::trunc(t / 100.0));
}

}  // namespace

void precon2(float& flo, float& fhi, float& finc, float& scale, const float* f,
             int ni, int nj, int nlev) {
  const float amax = amxx(f, ni, nj);
  const float amin = amnx(f, ni, nj);
  const float range = amax - amin;
  scale = fscal(amax, amin);
  finc = cont(range, nlev, scale);
  flo = whole_hundreds(scale * amin) + 100.0f;
  fhi = whole_hundreds(scale * amax);
}

// ---- The power-of-ten scale ---------------------------------------------------------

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

// ---- The rounded contour interval ---------------------------------------------------

float cont(float range, int nlev, float scale) {
  if (range == 0.0f) return 1.0f;
  const float x = range / static_cast<float>(nlev);
  const float e = std::log10(x);
  float k = std::trunc(e);
  if (e < 0.0f) k -= 1.0f;
  const float m = std::pow(10.0f, e - k);  // mantissa of x, 1 <= m < 10
  const float im = std::trunc(m);
  // 1, 2, 5 or 10; a mantissa from 3 up to 4 goes down to 2, not up to 5.
  float d = im;
  if (im >= 8.0f)
    d = 10.0f;
  else if (im >= 4.0f)
    d = 5.0f;
  else if (im == 3.0f)
    d = 2.0f;
  return std::pow(10.0f, std::log10(d) + k) * scale;
}

// ---- The extremes of the data values ------------------------------------------------

namespace {

// Missing points (and any value that is not finite) are left out: a 1.0E38
// point would otherwise be the maximum and set the whole automatic scale.
template <typename Better>
float extreme(const float* f, int ni, int nj, Better better) {
  if (ni <= 0 || nj <= 0) return f[0];
  const std::size_t n = static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj);
  bool found = false;
  float best = 0.0f;
  for (std::size_t k = 0; k < n; ++k) {
    if (!is_data(f[k])) continue;
    if (!found || better(f[k], best)) best = f[k];
    found = true;
  }
  return best;
}

}  // namespace

float amxx(const float* f, int ni, int nj) {
  return extreme(f, ni, nj, [](float v, float best) { return v > best; });
}

float amnx(const float* f, int ni, int nj) {
  return extreme(f, ni, nj, [](float v, float best) { return v < best; });
}

}  // namespace kestrel
