// The contour lines and their labels of a large section drawn tile by
// tile. CONPACK traces closed contours by searching, at every crossing, the
// list of those already traced, and places labels by a penalty over every
// line: over a whole noisy or many-wave section both grow with the square
// of the section. Tiles keep each search short.
#pragma once

#include "driver/plot.h"
#include "driver/work_arrays.h"

namespace kestrel {

// The lines (CPCLDM, masked by the label boxes) and the labels (CPLBDR) of
// the levels in force, from the whole section when it holds up to
// kOneMapPoints points and by tiles beyond. kst_area is set up by ARINAM
// before; the whole section is CONPACK's field (CPRECT), and is again on
// return.
void draw_lines_and_labels(WorkArrays& w, const Section& s);

// The tiled way: the highs and lows are found over the whole section (a
// tile would take each of its edges where the field climbs for a high);
// the line labels are placed, and the lines drawn, tile by tile, the tiles
// meeting on shared grid lines. Every label box, of whichever tile, masks
// the lines of all of them.
void draw_lines_by_tiles(WorkArrays& w, const Section& s);

}  // namespace kestrel
