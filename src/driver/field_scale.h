// The section's scale: chosen from its means and extremes, and applied.
#pragma once

#include "driver/plot.h"

namespace kestrel {

// The means of the unscaled section on the listing and precon2's choice of
// FLO, FHI, FINC and SCALE.
void choose_automatic_scale(Card1& c1, const Section& s);

// Every data value times SCALE. Missing points (1.0E38) stay missing, and a
// value that is not finite after scaling becomes missing too; their count is
// returned and, when not 0, written in one warning line on standard error.
long scale_section(const Section& s, float scale);

}  // namespace kestrel
