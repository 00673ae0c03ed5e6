// The contour lines and their labels, the lines of a large section traced
// tile by tile. CONPACK traces closed contours by searching, at every
// crossing, the list of those already traced: over a whole noisy or
// many-wave section that grows with the square of the section. Tiles keep
// each search short.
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

// The tiled way: the labels (highs, lows and line labels) are placed over
// the whole section by the rules in force, their boxes masking the lines;
// the lines are traced tile by tile, the tiles meeting on shared grid
// lines. A dashed line's pattern starts again where it enters a tile.
void draw_lines_by_tiles(WorkArrays& w, const Section& s);

}  // namespace kestrel
