// The line width and label use of every contour level, after conls has
// chosen the levels.
#pragma once

#include "contour/contyr.h"
#include "deck/cards.h"

namespace kestrel {

// Even-numbered levels heavy and labelled, odd ones unlabelled (heavy with
// switch 1 (heavy_odd_lines)); no labels at all when switch 6 (line_labels) is off ("NO LABELS" is then said
// on standard output when `say_no_labels`); the zero level left out when
// `nozero` and conls found one (IZERO of `contyr`).
void level_settings(const Pppp& pppp, const Contyr& contyr, bool nozero, bool say_no_labels);

}  // namespace kestrel
