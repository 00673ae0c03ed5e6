// The drawing stage of one plot, by KPLOT.
#include "driver/plot_kind.h"

#include "contour/special_value.h"
#include "driver/plot.h"
#include "driver/run.h"
#include "driver/sequence_lines.h"
#include "driver/sequence_shaded.h"
#include "graphics/ncarg.h"

namespace kestrel {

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
  if (c1.kplot == 0 || c1.kplot == 1)
    line_sequence(run, s);
  else if (c1.kplot == 2 || c1.kplot == 3)
    shaded_sequence(run, s, aspflg);
  // 4 to 9: axes, titles and annotation only.
}

}  // namespace kestrel
