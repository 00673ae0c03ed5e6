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

}  // namespace kestrel
