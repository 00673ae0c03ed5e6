// CMIN and CMAX: the lowest and highest contour level conls chose for the
// latest plot that contoured. Both start at 0, so a plot that draws no
// contours before any other shows 0 for them in its information label.
#pragma once

namespace kestrel {

struct LevelExtremes {
  float cmin = 0.f;  // CMIN
  float cmax = 0.f;  // CMAX
};

}  // namespace kestrel
