/*
 * Formats CMIN, CMAX, the contour interval and PT(3,3) into the 100-character information label,
 * and draws it at the foot of the frame with PCHIQU.
 */
#include "driver/info_label.h"

#include "graphics/ncarg.h"
#include "io/layout.h"

namespace kestrel {

std::string info_label_text(float cmin, float cmax, float finc, float pt33) {
  // Static, so the layout is parsed only once, on the first call.
  static const Layout kInfo(
      "('CONTOUR FROM ',F10.3,'    TO ',F10.3,'   CONTOUR INTERVAL OF ',"
      "F10.3,'   PT(3,3)= ',F10.3)");
  return format_buffer(kInfo, 100, {cmin, cmax, finc, pt33});
}

void draw_info_label(float cmin, float cmax, float finc, float pt33) {
  ncarg::pchiqu(0.5f, 0.015f, info_label_text(cmin, cmax, finc, pt33), 0.007f,
                0.f, 0.f);
}

}  // namespace kestrel
