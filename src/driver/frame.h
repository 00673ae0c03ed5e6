// The end of a plot's frame: the information label, the axes' background,
// the echo of the record label and the frame advance.
#pragma once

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

}  // namespace kestrel
