// precon2: automatic scale, interval and limits of a section.
#include "contour/precon2.h"

#include <cmath>

#include "contour/cont.h"
#include "contour/extremes.h"
#include "contour/fscal.h"

namespace kestrel {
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

}  // namespace kestrel
