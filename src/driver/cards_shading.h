// The pattern cards and shading-level cards of the shaded plot kinds.
#pragma once

#include "shading/fillcb.h"

namespace kestrel {

// Pattern and shading-level cards into `fillcb` and `whitfg`, with their
// echoes.
void read_shading_cards(Fillcb& fillcb, int& whitfg);

}  // namespace kestrel
