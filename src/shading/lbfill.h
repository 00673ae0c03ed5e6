// LABELBAR's box fill, replaced by the program. The library calls it
// through the driver, which hands it the run's records.
#pragma once

#include "deck/cards.h"
#include "shading/fillco.h"

namespace kestrel {

// LABELBAR's box fill for one legend box: counts the box in `pat` and fills
// it like band `pat` of `fillcb`.
void lbfill(const Fillcb& fillcb, int& pat, Fillco& fillco, int lbtype, float* xbox, float* ybox,
            int nvert, int indx);

}  // namespace kestrel
