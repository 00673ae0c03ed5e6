// dfclrs: define the colours of workstation 1 that the plot's colour codes
// name.
#pragma once

#include <array>

#include "deck/cards.h"

namespace kestrel {

// N is minus the number of bands; -N entries of IPAT are examined. Background white, foreground black, solid fill style, and for
// each code 100-199 or 350-419 its colour index from the fixed table.
void dfclrs(int n, const std::array<int, kMaxBands>& ipat);

// The colour index a code names directly: code - 98 for 100-199, code - 248
// for 350-419; 0 for any other code.
int colour_index_of_code(int code);

}  // namespace kestrel
