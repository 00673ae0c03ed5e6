// Card 1 of a plot, and what the rest of the plot derives from it.
#pragma once

#include "contour/arbi.h"
#include "contour/pppp.h"
#include "driver/plot.h"

namespace kestrel {

// Read card 1; false at the end of the deck. Checks and derivations made:
// the annotation switches into `pppp`, NREQ into `arbi`.
bool read_card1(Card1& c1, Pppp& pppp, Arbi& arbi);

// The six annotation switches selected by IANN; switch 2 keeps what it holds
// in `pppp`.
Pppp annotation_switches(const Pppp& pppp, int iann);

// IHL folded once by 5: above 4 less 5, below -4 plus 5.
int fold_ihl(int ihl);

// FINC and SCALE: refuses SCALE 0 with FINC < 0 (-100); makes a negative
// FINC positive and sets NREQ in arbi from it.
void derive_levels_request(Card1& c1, Arbi& arbi);

}  // namespace kestrel
