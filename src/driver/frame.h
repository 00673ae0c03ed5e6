// The picture of one plot from its start to its end: the heavy lines a
// negative IANN asks for, and at the end the information label, the axes'
// background, the echo of the record label and the frame advance.
#pragma once

#include <string>

#include "deck/cards.h"
#include "driver/field.h"
#include "driver/level_extremes.h"
#include "driver/plot.h"

namespace kestrel {

// A negative IANN draws every line of the plot heavy: the line width scale
// is set as soon as card 1 is read, before anything of the plot is drawn.
void heavy_lines_when_asked(const Card1& c1);

// Information label (with the extremes of the latest levels), AGBACK,
// echo of the last record label, FRAME.
void finish_frame(const Card1& c1, const Pppp& pppp, const LevelExtremes& level_extremes,
                  const LabelWords& last_label, float pt33);

// The information label at the foot of the frame. LINFOLABEL: the 100-character text stating the contour range, the
// interval and PT(3,3).
std::string info_label_text(float cmin, float cmax, float finc, float pt33);
// Draw it centred at the bottom of the frame (user coordinates equal to
// fractional ones).
void draw_info_label(float cmin, float cmax, float finc, float pt33);

}  // namespace kestrel
