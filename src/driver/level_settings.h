// CONPACK's contour levels as a plot draws them: the default state and the
// levels of the bands before every contour pass (contdf), and the line width
// and label use of every level once conls has chosen them.
#pragma once



#include "contour/contyr.h"
#include "deck/cards.h"

namespace kestrel {

// No SET call by CONPACK, no automatic levels, and the shading limits
// CLEV(1..NPATS) of fillcb as the level table: lines without labels,
// negative levels dashed unless switch 1 (heavy_odd_lines) is on.
void contdf(const Pppp& pppp, const Fillcb& fillcb);

// The line width and label use of every contour level, after conls has
// chosen the levels: even-numbered levels heavy and labelled, odd ones
// unlabelled (heavy with switch 1, heavy_odd_lines); no labels at all when
// switch 6 (line_labels) is off ("NO LABELS" is then said on standard
// output when `say_no_labels`); the zero level left out when
// `nozero` and conls found one (IZERO of `contyr`).
void level_settings(const Pppp& pppp, const Contyr& contyr, bool nozero, bool say_no_labels);

}  // namespace kestrel
