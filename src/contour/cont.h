// The rounded default contour interval.
#pragma once

namespace kestrel {

// Contour interval for RANGE split into about NLEV steps: 1, 2, 5 or 10
// times a power of ten, times SCALE. 1 (unscaled) for a zero range.
float cont(float range, int nlev, float scale);

}  // namespace kestrel
