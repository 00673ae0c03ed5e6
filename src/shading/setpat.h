// setpat: rebuild the dot pattern DOTPAT of `fillco` for a dot density.
#pragma once

#include "shading/fillco.h"

namespace kestrel {

// Density 1 sets all 64 cells, 16 one cell of each 4 x 4 quarter, 17 the
// single cell (1,1); any other density leaves the pattern empty.
void setpat(Fillco& fillco, int ndens);

}  // namespace kestrel
