#include "driver/sequence_shaded.h"

#include <algorithm>

#include "contour/conls.h"
#include "driver/band_fill.h"
#include "deck/shading_cards.h"
#include "driver/contdf.h"
#include "driver/level_settings.h"
#include "driver/line_tiles.h"
#include "driver/plot.h"
#include "driver/sequence_lines.h"
#include "driver/work_arrays.h"
#include "graphics/ncarg.h"
#include "run/run_end.h"
#include "shading/dfclrs.h"
#include "deck/cards.h"
#include "shading/kst_legend.h"

namespace kestrel {

BandKinds band_kinds(const Fillcb& fillcb) {
  BandKinds k;
  const int n = std::min(fillcb.npats, static_cast<int>(fillcb.ipat.size()));
  for (int i = 0; i < n; ++i) {
    const int code = fillcb.ipat[static_cast<std::size_t>(i)];
    if (code >= 100 && code <= 199)
      k.lcolor = true;
    else
      k.lpatrn = true;
  }
  return k;
}

void shaded_sequence(Run& run, const Section& s, int aspflg) {
  WorkArrays& w = run.work;
  Card1& c1 = run.c1;
  Fillcb& fillcb = run.fillcb;
  read_shading_cards(fillcb, run.whitfg);
  const BandKinds kinds = band_kinds(fillcb);
  if (kinds.lcolor) dfclrs(-fillcb.npats, fillcb.ipat);
  read_explicit_levels(run.arbi, /*shaded=*/true);

  // The bands: the fill levels are those contdf installs from fillcb.
  w.size_for(s.nt, s.lx);
  contdf(run.pppp, fillcb);
  fill_bands(w, s);

  ncarg::cpseti("LBC", 0);  // label boxes in the background colour
  if (kinds.lpatrn) {
    // Filled label boxes keep the labels readable over patterns.
    ncarg::cpseti("LLB", 2);
    ncarg::cpseti("HLB", 2);
  }
  if (run.pppp.legend()) kst_legend(fillcb, run.pat, run.fillco, aspflg, kinds.lcolor, kinds.lpatrn);
  ncarg::gslwsc(1.5f);

  // The contour lines over the fill take the levels conls chooses now,
  // masked by a fresh map of their label boxes alone: over the band edges
  // AREAS would cut them at every vertex and their dashes would not hold.
  if (const auto end = conls(run.arbi, run.contyr, c1.flo, c1.fhi, c1.finc, c1.nozero, run.pppp,
                               run.level_extremes.cmax, run.level_extremes.cmin))
    pxit(*end);
  level_settings(run.pppp, run.contyr, c1.nozero, /*say_no_labels=*/false);
  ncarg::arinam(w.kst_area.data(), w.kst_area.size());
  draw_lines_and_labels(w, s);
}

}  // namespace kestrel
