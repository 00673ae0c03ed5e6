#include "contour/conls.h"
#include "contour/contdf.h"
#include "driver/level_extremes.h"
#include "driver/level_settings.h"
#include "driver/pppp.h"
#include "driver/sequences.h"
#include "driver/work_arrays.h"
#include "graphics/ncarg.h"

namespace kestrel {

void line_sequence(Card1& c1, const Section& s) {
  read_explicit_levels(/*shaded=*/false);
  ncarg::arinam(kst_area.data(), kLama);
  contdf(pppp);
  conls(c1.flo, c1.fhi, c1.finc, c1.nozero, pppp, level_extremes.cmax,
        level_extremes.cmin);
  ncarg::cprect(s.f, s.nt, s.nt, s.lx, RWRK.data(), kLrwk, IWRK.data(), kLiwk);
  level_settings(pppp, c1.nozero, /*say_no_labels=*/true);
  // Lines and label boxes into the area map, lines drawn where no label
  // box lies, then the labels.
  ncarg::cpclam(s.f, RWRK.data(), IWRK.data(), kst_area.data());
  ncarg::cplbam(s.f, RWRK.data(), IWRK.data(), kst_area.data());
  ncarg::cpcldm_cpdrpl(s.f, RWRK.data(), IWRK.data(), kst_area.data());
  ncarg::cplbdr(s.f, RWRK.data(), IWRK.data());
}

}  // namespace kestrel
