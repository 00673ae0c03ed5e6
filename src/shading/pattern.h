// The area-scan callback of ARSCAM: each area of the map filled with the
// fill of its band. The library calls it through the driver, which hands it
// the run's records.
#pragma once

#include "deck/cards.h"
#include "shading/fillco.h"

namespace kestrel {

// Fills one area with the fill code of its band in `fillcb` (the area's
// arguments in the library's convention: every one by reference).
void pattern(const Fillcb& fillcb, Fillco& fillco, float* xcra, float* ycra, int* ncra, int* iarea,
             int* igrp, int* nids);

}  // namespace kestrel
