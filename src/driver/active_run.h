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

// AUTOGRAPH's user-to-label mapping of axis IAXS (1 left, 2 right, 3
// bottom, 4 top): a logarithmic axis's scale of the active run, else the
// identity.
float agutol_of_active_run(int iaxs, float funs, int idma, float vinp);
// AUTOGRAPH's numeric labels of axis IAXS: the round values of a
// logarithmic axis's scale written in place of their places.
void agchnl_of_active_run(int iaxs, float vils, char* chrm, int mcim, int& ncim, int& ipxm,
                          int& ncie);

}  // namespace kestrel
