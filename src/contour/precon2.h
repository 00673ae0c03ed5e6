// The automatic scale and default contour interval of a section; the helpers
// they stand on are in extremes.h, fscal.h and cont.h.
#pragma once

namespace kestrel {

// SCALE, FINC and the limits FLO, FHI (multiples of 100 in scaled units)
// chosen from the field F(NI, NJ) itself, aiming at NLEV intervals.
void precon2(float& flo, float& fhi, float& finc, float& scale, const float* f,
             int ni, int nj, int nlev);

}  // namespace kestrel
