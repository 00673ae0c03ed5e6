// conls: the contour levels of one plot, from the card's uniform request
// (FLOW, FHIGH, FINC) or the explicit levels of arbi.
#pragma once

#include "io/ends.h"

#include "deck/cards.h"
#include "contour/contyr.h"

namespace kestrel {

// Installs the levels in CONPACK with their line-label texts (negative
// levels dashed), sets the fixed label and placement parameters, and returns
// the lowest and highest level used in CMIN and CMAX. In explicit-level mode
// FINC becomes the mean spacing of the levels. With NOZERO the index of the
// uniform level of value zero goes to IZERO of `contyr`. Stops the run
// (RunStop) after the error lines are on the listing: a bad explicit count
// (End::ExplicitLevelCount, CONLS -1) or too many levels
// (End::TooManyLevels, CONLS -3); nothing is installed then.
void conls(const Arbi& arbi, Contyr& contyr, float flow, float fhigh, float& finc,
                        bool nozero, const Pppp& pppp, float& cmax, float& cmin);

}  // namespace kestrel
