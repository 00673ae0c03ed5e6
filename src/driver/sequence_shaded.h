// KPLOT 2 and 3: bands filled, the legend, then contour lines over the fill.
#pragma once

#include "driver/plot.h"
#include "driver/run.h"
#include "driver/work_arrays.h"
#include "deck/cards.h"

namespace kestrel {

// KPLOT 2 and 3: bands filled by `pattern`, the legend, then contour lines
// over the fill, masked by the label boxes.
void shaded_sequence(Run& run, const Section& s, int aspflg);

// LCOLOR and LPATRN over IPAT(1..NPATS): only codes 100-199 count as
// colours here; 350-419 count as patterns.
struct BandKinds {
  bool lcolor = false;
  bool lpatrn = false;
};

BandKinds band_kinds(const Fillcb& fillcb);

}  // namespace kestrel
