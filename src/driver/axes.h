// The plot's frame of reference: text settings, shape, titles, axes and
// the mapping of the grid.
#pragma once

#include "contour/pppp.h"
#include "driver/plot.h"

namespace kestrel {

// Per-plot text settings, shape, titles, axes and the grid mapping;
// returns ASPFLG.
int setup_axes(Card1& c1, Card2& c2, Card3& c3, const Pppp& pppp, const Section& s);

}  // namespace kestrel
