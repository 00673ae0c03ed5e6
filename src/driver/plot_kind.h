// The drawing stage chosen by KPLOT.
#pragma once

#include "driver/plot.h"
#include "driver/run.h"

namespace kestrel {

// The drawing stage by KPLOT: lines, shading under lines, or nothing.
void draw_plot_kind(Run& run, const Section& s, int aspflg);

}  // namespace kestrel
