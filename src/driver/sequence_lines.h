// KPLOT 0 and 1: contour lines with labels, masked by the label boxes.
#pragma once

#include "driver/plot.h"
#include "driver/run.h"
#include "driver/work_arrays.h"

namespace kestrel {

// KPLOT 0 and 1: contour lines with labels, masked by the label boxes.
void line_sequence(Run& run, const Section& s);

// The label boxes of the levels in force into the area map (set up by
// ARINAM before), preprocessed, for CPCLDM to draw the lines around them.
void mask_of_label_boxes(WorkArrays& w, const Section& s);

}  // namespace kestrel
