// kst_legend: the legend bar of a shaded plot.
#pragma once

#include "deck/cards.h"
#include "shading/fillco.h"

namespace kestrel {

// One bar of NPATS boxes, box k filled like band k of `fillcb` (through
// lbfill, which counts the boxes in `pat`), with the contour levels
// between the bands as labels. ASPFLG 1 stands the bar upright right of the
// plot, otherwise it lies below it. LCOLOR: some band code is 100-199;
// LPATRN: some band code is not.
void kst_legend(const Fillcb& fillcb, int& pat, Fillco& fillco, int aspflg, bool lcolor,
                bool lpatrn);

}  // namespace kestrel
