// The information label at the foot of the frame.
#pragma once

#include <string>

namespace kestrel {

// LINFOLABEL: the 100-character text stating the contour range, the
// interval and PT(3,3).
std::string info_label_text(float cmin, float cmax, float finc, float pt33);
// Draw it centred at the bottom of the frame (user coordinates equal to
// fractional ones).
void draw_info_label(float cmin, float cmax, float finc, float pt33);

}  // namespace kestrel
