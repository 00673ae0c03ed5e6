#include <algorithm>

#include "contour/conls.h"
#include "contour/contdf.h"
#include "driver/level_extremes.h"
#include "driver/level_settings.h"
#include "driver/pppp.h"
#include "driver/sequences.h"
#include "driver/work_arrays.h"
#include "graphics/ncarg.h"
#include "shading/dfclrs.h"
#include "shading/fillcb.h"
#include "shading/hooks.h"
#include "shading/kst_legend.h"

namespace kestrel {

BandKinds band_kinds() {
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

void shaded_sequence(Card1& c1, const Section& s, int aspflg) {
  read_shading_cards();
  const BandKinds kinds = band_kinds();
  if (kinds.lcolor) dfclrs(-fillcb.npats, HSVV.data(), fillcb.ipat);
  read_explicit_levels(/*shaded=*/true);

  // The bands: the fill levels are those contdf installs from fillcb.
  ncarg::arinam(kst_area.data(), kLama);
  contdf(pppp);
  ncarg::cprect(s.f, s.nt, s.nt, s.lx, RWRK.data(), kLrwk, IWRK.data(), kLiwk);
  ncarg::cpclam(s.f, RWRK.data(), IWRK.data(), kst_area.data());
  ncarg::gslwsc(1.f);
  ncarg::arscam(kst_area.data(), XWRK.data(), YWRK.data(), kLxyw, IAREA.data(),
                IGRP.data(), kLids, &pattern);

  ncarg::cpseti("LBC", 0);  // label boxes in the background colour
  if (kinds.lpatrn) {
    // Filled label boxes keep the labels readable over patterns.
    ncarg::cpseti("LLB", 2);
    ncarg::cpseti("HLB", 2);
  }
  if (pppp(5)) kst_legend(aspflg, kinds.lcolor, kinds.lpatrn);
  ncarg::gslwsc(1.5f);

  // The contour lines over the fill take the levels conls chooses now; the
  // area map keeps the band edges.
  conls(c1.flo, c1.fhi, c1.finc, c1.nozero, pppp, level_extremes.cmax,
        level_extremes.cmin);
  level_settings(pppp, c1.nozero, /*say_no_labels=*/false);
  ncarg::cplbam(s.f, RWRK.data(), IWRK.data(), kst_area.data());
  ncarg::cpcldm_cpdrpl(s.f, RWRK.data(), IWRK.data(), kst_area.data());
  ncarg::cplbdr(s.f, RWRK.data(), IWRK.data());
}

}  // namespace kestrel
