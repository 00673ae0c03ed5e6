// kst_legend: the legend bar of a shaded plot.
#pragma once

namespace kestrel {

// One bar of NPATS boxes, box k filled like band k, with the contour levels
// between the bands as labels. ASPFLG 1 stands the bar upright right of the
// plot, otherwise it lies below it. LCOLOR: some band code is 100-199;
// LPATRN: some band code is not.
void kst_legend(int aspflg, bool lcolor, bool lpatrn);

}  // namespace kestrel
