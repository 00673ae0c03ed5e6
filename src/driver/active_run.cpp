/*
 * A file-scope pointer names the run being drawn: ActiveRun's constructor sets it and its
 * destructor clears it. Each hook looks it up and passes that run's records on to the shading or
 * log-axis routines. With no active run, a hook does nothing, and agutol hands back its input.
 */
#include "driver/active_run.h"

#include "shading/lbfill.h"
#include "shading/pattern.h"

namespace kestrel {
namespace {

Run* active = nullptr;

}  // namespace

ActiveRun::ActiveRun(Run& run) { active = &run; }
ActiveRun::~ActiveRun() { active = nullptr; }

Run* active_run() { return active; }

void pattern_of_active_run(float* xcra, float* ycra, int* ncra, int* iarea, int* igrp, int* nids) {
  if (Run* run = active_run())
    pattern(run->fillcb, run->fillco, xcra, ycra, ncra, iarea, igrp, nids);
}

void lbfill_of_active_run(int lbtype, float* xbox, float* ybox, int nvert, int indx) {
  if (Run* run = active_run())
    lbfill(run->fillcb, run->pat, run->fillco, lbtype, xbox, ybox, nvert, indx);
}

namespace {

// IAXS 1 and 2 are the left and right axes, which carry Y values; 3 and 4 carry X.
const LogAxisScale* scale_of_axis(int iaxs) {
  Run* run = active_run();
  if (run == nullptr) return nullptr;
  return iaxs <= 2 ? &run->log_axes.y : &run->log_axes.x;
}

}  // namespace

// With no active run, or a linear axis scale, the value passes through unchanged.
float agutol_of_active_run(int iaxs, float funs, int idma, float vinp) {
  const LogAxisScale* s = scale_of_axis(iaxs);
  return s != nullptr ? agutol(*s, funs, idma, vinp) : vinp;
}

void agchnl_of_active_run(int iaxs, float vils, char* chrm, int mcim, int& ncim, int& ipxm,
                          int& ncie) {
  if (const LogAxisScale* s = scale_of_axis(iaxs)) agchnl(*s, vils, chrm, mcim, ncim, ipxm, ncie);
}

}  // namespace kestrel
