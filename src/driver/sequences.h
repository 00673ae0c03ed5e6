// The two contour passes of the drawing stage.
#pragma once

#include "driver/plot.h"

namespace kestrel {

// KPLOT 0 and 1: contour lines with labels, through the area map.
void line_sequence(Card1& c1, const Section& s);
// KPLOT 2 and 3: bands filled by `pattern`, the legend, then contour lines
// over the fill.
void shaded_sequence(Card1& c1, const Section& s, int aspflg);

// LCOLOR and LPATRN over IPAT(1..NPATS): only codes 100-199 count as
// colours here; 350-419 count as patterns.
struct BandKinds {
  bool lcolor = false;
  bool lpatrn = false;
};
BandKinds band_kinds();

}  // namespace kestrel
