// cont: the rounded contour interval of a data range.
#include "contour/cont.h"

#include <cmath>

#include "contour/precon2.h"

namespace kestrel {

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

}  // namespace kestrel
