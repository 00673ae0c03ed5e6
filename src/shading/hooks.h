// The fill hooks: `pattern`, the area-scan callback of ARSCAM, and `lbfill`,
// LABELBAR's box fill replaced by the program. The library calls them
// through the driver, which hands them the run's records.
#pragma once

#include "shading/fillcb.h"
#include "shading/fillco.h"

namespace kestrel {

// Fills one area with the fill code of its band in `fillcb` (the area's
// arguments in the library's convention: every one by reference).
void pattern(const Fillcb& fillcb, Fillco& fillco, float* xcra, float* ycra, int* ncra, int* iarea,
             int* igrp, int* nids);
// LABELBAR's box fill for one legend box: counts the box in `pat` and fills
// it like band `pat` of `fillcb`.
void lbfill(const Fillcb& fillcb, int& pat, Fillco& fillco, int lbtype, float* xbox, float* ybox,
            int nvert, int indx);

}  // namespace kestrel
