// The run the library's callbacks act on. The library calls its hooks by
// name and hands them no pointer of ours, so the one run being drawn is
// named here for the length of the run, and the hooks of the driver pass
// its records on to the shading routines, which take them as arguments.
#pragma once

#include "driver/run.h"

namespace kestrel {

// Makes `run` the active run until the scope ends. Scopes do not nest: a
// run is drawn by one process at a time.
class ActiveRun {
 public:
  explicit ActiveRun(Run& run);
  ~ActiveRun();
  ActiveRun(const ActiveRun&) = delete;
  ActiveRun& operator=(const ActiveRun&) = delete;
};

// The active run; nullptr outside an ActiveRun scope.
Run* active_run();

// ARSCAM's area callback: `pattern` over the active run's bands. Outside a
// run there are no bands, and nothing is filled.
void pattern_of_active_run(float* xcra, float* ycra, int* ncra, int* iarea, int* igrp, int* nids);
// LABELBAR's box fill: `lbfill` over the active run's bands and box count.
void lbfill_of_active_run(int lbtype, float* xbox, float* ybox, int nvert, int indx);

}  // namespace kestrel
