/*
 * Closes one plot's picture. finish_frame makes user and fractional coordinates agree, draws the
 * information label when PPPP asks for it, then runs AGBACK, the record-label echo, the note of
 * the drawn extent and the frame advance, in that order. heavy_lines_when_asked belongs at the
 * plot's start instead.
 */
#include "driver/frame.h"



#include "deck/cards.h"
#include "driver/field.h"
#include "driver/level_extremes.h"
#include "driver/plot.h"
#include "graphics/ncarg.h"
#include "io/layout.h"
#include "output/page_crop.h"

namespace kestrel {

void heavy_lines_when_asked(const Card1& c1) {
  // GSLWSC scales the width of every later line by 2.
  if (c1.iann < 0) ncarg::gslwsc(2.0f);
}

void finish_frame(const Card1& c1, const Pppp& pppp, const LevelExtremes& level_extremes,
                  const LabelWords& last_label, float pt33) {
  // User coordinates equal to fractional ones, for the information label.
  ncarg::set(0.01f, 0.99f, 0.01f, 0.99f, 0.01f, 0.99f, 0.01f, 0.99f, 1);
  if (pppp.info_label())
    draw_info_label(level_extremes.cmin, level_extremes.cmax, c1.finc, pt33);
  ncarg::agback();  // grid, axes and titles over the contours
  echo_record_label(last_label);
  note_frame(c1.kplot, ncarg::drawn_extent());
  ncarg::frame();
}

// ---- The information label ----------------------------------------------------------

std::string info_label_text(float cmin, float cmax, float finc, float pt33) {
  static const Layout kInfo(
      "('CONTOUR FROM ',F10.3,'    TO ',F10.3,'   CONTOUR INTERVAL OF ',"
      "F10.3,'   PT(3,3)= ',F10.3)");
  // Formatted into 100 characters; each F10.3 field takes ten, so -5 becomes '    -5.000'.
  return format_buffer(kInfo, 100, {cmin, cmax, finc, pt33});
}

void draw_info_label(float cmin, float cmax, float finc, float pt33) {
  ncarg::pchiqu(0.5f, 0.015f, info_label_text(cmin, cmax, finc, pt33), 0.007f,
                0.f, 0.f);
}

}  // namespace kestrel
