// contdf: CONPACK's default state before every contour pass.
#pragma once

#include "deck/cards.h"

namespace kestrel {

// No SET call by CONPACK, no automatic levels, and the shading limits
// CLEV(1..NPATS) of fillcb as the level table: lines without labels,
// negative levels dashed unless switch 1 (heavy_odd_lines) is on.
void contdf(const Pppp& pppp, const Fillcb& fillcb);

}  // namespace kestrel
