// The explicit contour levels of a plot whose card 1 asks for them.
#pragma once

#include "contour/arbi.h"

namespace kestrel {

// Explicit contour levels into `arbi`: NARB from NREQ, the -4/-5 check, the
// level cards.
void read_explicit_levels(Arbi& arbi, bool shaded);

}  // namespace kestrel
