#include "driver/line_tiles.h"

#include "driver/band_fill.h"
#include "driver/plot_kinds.h"
#include "graphics/ncarg.h"

namespace kestrel {

void draw_lines_and_labels(WorkArrays& w, const Section& s) {
  if (static_cast<long long>(s.nt) * s.lx > kOneMapPoints) {
    draw_lines_by_tiles(w, s);
    return;
  }
  mask_of_label_boxes(w, s);
  ncarg::cpcldm_cpdrpl(s.f, w.RWRK.data(), w.IWRK.data(), w.kst_area.data());
  ncarg::cplbdr(s.f, w.RWRK.data(), w.IWRK.data());
}

void draw_lines_by_tiles(WorkArrays& w, const Section& s) {
  // Nothing here changes the transformation, and CONPACK converts every
  // point of every line to place the labels.
  const ncarg::FastConversions fast;
  // The labels are placed over the whole section, by the same rules as
  // ever, and drawn first: the lines are masked by their boxes, so nothing
  // drawn later crosses them. Drawing them after the tiles would take
  // a second placement, since CPRECT forgets the labels placed.
  mask_of_label_boxes(w, s);
  ncarg::cplbdr(s.f, w.RWRK.data(), w.IWRK.data());
  for_each_tile(w, s, 0, [&](const Span&, const Span&, float* first) {
    ncarg::cpcldm_cpdrpl(first, w.RWRK.data(), w.IWRK.data(), w.kst_area.data());
  });
}

}  // namespace kestrel
