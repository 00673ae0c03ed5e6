#include "driver/sequence_lines.h"

#include "contour/conls.h"
#include "driver/area_map_retry.h"
#include "deck/shading_cards.h"
#include "driver/contdf.h"
#include "driver/level_settings.h"
#include "driver/line_tiles.h"
#include "driver/plot.h"
#include "driver/work_arrays.h"
#include "graphics/ncarg.h"
#include "run/run_end.h"

namespace kestrel {

void line_sequence(Run& run, const Section& s) {
  WorkArrays& w = run.work;
  Card1& c1 = run.c1;
  read_explicit_levels(run.arbi, /*shaded=*/false);
  w.size_for(s.nt, s.lx);
  ncarg::arinam(w.kst_area.data(), w.kst_area.size());
  contdf(run.pppp, run.fillcb);
  if (const auto end = conls(run.arbi, run.contyr, c1.flo, c1.fhi, c1.finc, c1.nozero, run.pppp,
                               run.level_extremes.cmax, run.level_extremes.cmin))
    pxit(*end);
  ncarg::cprect(s.f, s.nt, s.nt, s.lx, w.RWRK.data(), w.RWRK.size(), w.IWRK.data(),
                w.IWRK.size());
  level_settings(run.pppp, run.contyr, c1.nozero, /*say_no_labels=*/true);
  // Only the label boxes go into the area map. With the lines in it too,
  // AREAS cuts every line where it meets the edges of the others, the dash
  // pattern starts again on each piece (negative levels drew solid), and
  // the map overflows on fine grids.
  draw_lines_and_labels(w, s);
}

void mask_of_label_boxes(WorkArrays& w, const Section& s) {
  until_the_map_holds(w.kst_area, [&] {
    ncarg::cplbam(s.f, w.RWRK.data(), w.IWRK.data(), w.kst_area.data());
    // Preprocessed here, where an overflow can still be retried, and not
    // inside CPCLDM once drawing has begun.
    if (ncarg::nerro() == 0) ncarg::arpram(w.kst_area.data());
  });
}

}  // namespace kestrel
