#include "driver/plot_kinds.h"

#include <algorithm>

#include "contour/conls.h"
#include "contour/special_value.h"
#include "deck/cards.h"
#include "deck/shading_cards.h"
#include "driver/area_map_retry.h"
#include "driver/band_fill.h"
#include "driver/level_settings.h"
#include "driver/line_tiles.h"
#include "driver/plot.h"
#include "driver/run.h"
#include "driver/work_arrays.h"
#include "graphics/ncarg.h"
#include "run/termination.h"
#include "shading/dfclrs.h"
#include "shading/kst_legend.h"

namespace kestrel {

// ---- The drawing stage chosen by KPLOT ----------------------------------------------

namespace {

void high_low_text(int ihl) {
  if (ihl == 0)
    ncarg::cpsetc("HLT", "H:B:$ZDV$:E:'L:B:$ZDV$:E:");
  else if (ihl == -1)
    ncarg::cpsetc("HLT", " ' ");  // no visible high/low labels
  // Any other value keeps the text in force.
}

}  // namespace

void draw_plot_kind(Run& run, const Section& s, int aspflg) {
  const Card1& c1 = run.c1;
  high_low_text(c1.ihl);
  ncarg::cpsetr("SPV", kSpecialValue);
  if (c1.shaded()) shaded_sequence(run, s, aspflg);
  else if (c1.contoured()) line_sequence(run, s);
  // Otherwise axes, titles and annotation only.
}

// ---- KPLOT 0 and 1: contour lines with labels ---------------------------------------

void line_sequence(Run& run, const Section& s) {
  WorkArrays& w = run.work;
  Card1& c1 = run.c1;
  read_explicit_levels(run.arbi, /*shaded=*/false);
  w.size_for(s.nt, s.lx);
  ncarg::arinam(w.kst_area.data(), w.kst_area.size());
  contdf(run.pppp, run.fillcb);
  conls(run.arbi, run.contyr, c1.flo, c1.fhi, c1.finc, c1.nozero, run.pppp,
        run.level_extremes.cmax, run.level_extremes.cmin);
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

// ---- KPLOT 2 and 3: bands, the legend, then the lines -------------------------------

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
  fill_bands(w, s, fillcb.levels());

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
  conls(run.arbi, run.contyr, c1.flo, c1.fhi, c1.finc, c1.nozero, run.pppp,
        run.level_extremes.cmax, run.level_extremes.cmin);
  level_settings(run.pppp, run.contyr, c1.nozero, /*say_no_labels=*/false);
  ncarg::arinam(w.kst_area.data(), w.kst_area.size());
  draw_lines_and_labels(w, s);
}

}  // namespace kestrel
