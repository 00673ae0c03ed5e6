// dfclrs: define the colours of workstation 1 that the plot's colour codes
// name.
#pragma once

#include <array>

#include "deck/cards.h"
#include "shading/colour_table.h"

namespace kestrel {

// N is minus the number of bands; -N entries of IPAT are examined. Background white, foreground black, solid fill style, and for
// each code 100-199 or 350-419 its colour index from the fixed table.
void dfclrs(int n, const std::array<int, kMaxBands>& ipat);

}  // namespace kestrel
