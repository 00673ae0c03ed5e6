// The cards a plot reads after card 3, when card 1 asks for them: the
// pattern and shading-level cards of the shaded plot kinds, and the explicit
// level cards of a negative FINC.
#pragma once



#include "deck/cards.h"

namespace kestrel {

// Pattern and shading-level cards into `fillcb` and `whitfg`, with their
// echoes.
void read_shading_cards(Fillcb& fillcb, int& whitfg);

// The explicit contour levels of a plot whose card 1 asks for them.
// Explicit contour levels into `arbi`: NARB from NREQ, the -4/-5 check, the
// level cards.
void read_explicit_levels(Arbi& arbi, bool shaded);

}  // namespace kestrel
