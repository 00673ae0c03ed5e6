// The drawing of one plot by its kind (KPLOT): contour lines with labels,
// masked by the label boxes (0 and 1); bands filled, the legend, then the
// lines over the fill (2 and 3); axes and annotation only (4 to 9).
#pragma once



#include "deck/cards.h"
#include "driver/plot.h"
#include "driver/run.h"
#include "driver/work_arrays.h"

namespace kestrel {

// The drawing stage by KPLOT: lines, shading under lines, or nothing.
void draw_plot_kind(Run& run, const Section& s, int aspflg);

// KPLOT 0 and 1: contour lines with labels, masked by the label boxes.
void line_sequence(Run& run, const Section& s);

// The label boxes of the levels in force into the area map (set up by
// ARINAM before), preprocessed, for CPCLDM to draw the lines around them.
void mask_of_label_boxes(WorkArrays& w, const Section& s);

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
