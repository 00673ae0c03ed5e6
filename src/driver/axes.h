// The plot's frame of reference: text settings, shape, titles, axes and
// the mapping of the grid.
#pragma once

#include "contour/log_axis.h"
#include "deck/cards.h"
#include "driver/plot.h"

namespace kestrel {

// Per-plot text settings, shape, titles, axes and the grid mapping;
// returns ASPFLG. `log_axes` gets the scales of the logarithmic axes, which
// AUTOGRAPH's hooks read while the axes are drawn.
int setup_axes(Card1& c1, Card2& c2, Card3& c3, const Pppp& pppp, const Section& s,
               LogAxes& log_axes);

}  // namespace kestrel
