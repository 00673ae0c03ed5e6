// The automatic scale of a section (SCALE 0): the power-of-ten factor, the
// rounded contour interval and the limits, from the field's own values.
#pragma once

namespace kestrel {

// ---- The automatic scale ------------------------------------------------------------
// SCALE, FINC and the limits FLO, FHI (multiples of 100 in scaled units)
// chosen from the field F(NI, NJ) itself, aiming at NLEV intervals.
void precon2(float& flo, float& fhi, float& finc, float& scale, const float* f,
             int ni, int nj, int nlev);

// Power-of-ten factor that brings the larger magnitude of AMAX and AMIN to
// four significant digits (1000 .. 9999 after rounding); 1 for an all-zero
// range.
float fscal(float amax, float amin);

// Contour interval for RANGE split into about NLEV steps: 1, 2, 5 or 10
// times a power of ten, times SCALE. 1 (unscaled) for a zero range.
float cont(float range, int nlev, float scale);

// Largest / smallest data value of the NI x NJ block F (first index
// fastest): missing points (1.0E38) and values that are not finite take no
// part; 0 when the block holds no data value, F(1,1) itself when NI or NJ is
// not positive.
float amxx(const float* f, int ni, int nj);
float amnx(const float* f, int ni, int nj);

}  // namespace kestrel
