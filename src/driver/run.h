// The state of one run of kestrel, made by main and handed to the stages
// that need it. Every record lives as long as the run: a plot keeps what
// the previous one left in the fields it does not set (the cards, the
// annotation switches, the explicit levels, the bands). The records keep
// the names they have in the routines that use them; each module defines
// its own record types, and only the driver gathers them here.
#pragma once

#include "deck/cards.h"
#include "contour/contyr.h"
#include "contour/log_axis.h"
#include "driver/field.h"
#include "driver/level_extremes.h"
#include "driver/plot.h"
#include "driver/work_arrays.h"
#include "run/run_start.h"
#include "shading/fillco.h"

namespace kestrel {

struct Run {
  Run() = default;
  // The library's callbacks reach the run through a pointer to it
  // (driver/active_run.h): a run stays where main made it.
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The command-line binding, written once by jclpnt at start-up.
  Binding binding;

  Card1 c1;
  Card2 c2;
  Card3 c3;
  WorkArrays work;

  // The field: the store G and F, the record buffer IBUF, and the label of
  // the last record read, echoed under the plot.
  Blanck blanck;
  Icom icom{};
  LabelWords last_label{};

  // Levels and annotation: set by card 1 and the level cards, and by conls.
  Pppp pppp;
  Arbi arbi;
  Contyr contyr;
  LogAxes log_axes;  // the scales of the plot's logarithmic axes, for AGUTOL and AGCHNL
  LevelExtremes level_extremes;

  // Shading: the bands and the flag of the pattern cards, the legend boxes
  // filled so far, the dot pattern of the latest dot fill.
  Fillcb fillcb;
  int whitfg = 1;  // read from the pattern card and echoed; nothing else uses it
  int pat = 0;
  Fillco fillco;
};

}  // namespace kestrel
