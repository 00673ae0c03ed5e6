// contdf: CONPACK's default state before every contour pass.
#pragma once

#include "contour/pppp.h"
#include "shading/fillcb.h"

namespace kestrel {

// No SET call by CONPACK, no automatic levels, and the shading limits
// CLEV(1..NPATS) of fillcb as the level table: lines without labels,
// negative levels dashed unless PPPP(1) is on.
void contdf(const Pppp& pppp, const Fillcb& fillcb);

}  // namespace kestrel
