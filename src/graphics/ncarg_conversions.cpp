// CUFX and CUFY, the library's conversions from user to fractional
// coordinates, answered from a remembered transformation while a
// FastConversions lives. The program is linked with the linker's --wrap for
// them and for the three routines that change the transformation, so every
// call, the library's own included, comes here first. Outside such a scope,
// and for logarithmic scaling, the library's own routine answers.
#include "graphics/ncarg.h"

extern "C" {
float __real_cufx_(float* rx);
float __real_cufy_(float* ry);
float __wrap_cufx_(float* rx);
float __wrap_cufy_(float* ry);
void __real_gswn_(int* ntn, float* xmin, float* xmax, float* ymin, float* ymax);
void __real_gsvp_(int* ntn, float* xmin, float* xmax, float* ymin, float* ymax);
void __real_gselnt_(int* ntn);
void __wrap_gswn_(int* ntn, float* xmin, float* xmax, float* ymin, float* ymax);
void __wrap_gsvp_(int* ntn, float* xmin, float* xmax, float* ymin, float* ymax);
void __wrap_gselnt_(int* ntn);
void gqcntn_(int* err, int* ntn);
void gqnt_(int* ntn, int* err, float* window, float* viewport);
// SPPS's utility common: LL the log scaling of SET, MI its mirror imaging.
extern struct {
  int LL, MI, MX, MY;
  int IU[96];
} iutlcm_;
}

namespace ncarg {
namespace {

struct Remembered {
  int scopes = 0;      // FastConversions alive
  bool known = false;  // wd and vp hold the current transformation
  float wd[4] = {0, 1, 0, 1};
  float vp[4] = {0, 1, 0, 1};
};
Remembered state;

// The current transformation, asked of GKS once; false when GKS cannot tell.
bool transformation() {
  if (state.known) return true;
  int err = 0, ntn = 0;
  gqcntn_(&err, &ntn);
  if (err != 0) return false;
  gqnt_(&ntn, &err, state.wd, state.vp);
  state.known = err == 0;
  return state.known;
}

}  // namespace

FastConversions::FastConversions() { ++state.scopes; }

FastConversions::~FastConversions() {
  if (--state.scopes == 0) state.known = false;
}

}  // namespace ncarg

using ncarg::state;

// The library's formulas (spps/cufx.f, cufy.f) in its single precision and
// order of operations: (R - W1) / (W2 - W1) * (V2 - V1) + V1, the window's
// ends swapped by mirror imaging.
float __wrap_cufx_(float* rx) {
  if (state.scopes == 0 || iutlcm_.LL > 2 || !ncarg::transformation()) return __real_cufx_(rx);
  const int i = iutlcm_.MI >= 3 ? 1 : 0;
  const float* wd = state.wd;
  const float* vp = state.vp;
  return (*rx - wd[i]) / (wd[1 - i] - wd[i]) * (vp[1] - vp[0]) + vp[0];
}

float __wrap_cufy_(float* ry) {
  const bool linear = iutlcm_.LL <= 1 || iutlcm_.LL == 3;
  if (state.scopes == 0 || !linear || !ncarg::transformation()) return __real_cufy_(ry);
  const int i = iutlcm_.MI == 2 || iutlcm_.MI >= 4 ? 3 : 2;
  const float* wd = state.wd;
  const float* vp = state.vp;
  return (*ry - wd[i]) / (wd[5 - i] - wd[i]) * (vp[3] - vp[2]) + vp[2];
}

void __wrap_gswn_(int* ntn, float* xmin, float* xmax, float* ymin, float* ymax) {
  state.known = false;
  __real_gswn_(ntn, xmin, xmax, ymin, ymax);
}

void __wrap_gsvp_(int* ntn, float* xmin, float* xmax, float* ymin, float* ymax) {
  state.known = false;
  __real_gsvp_(ntn, xmin, xmax, ymin, ymax);
}

void __wrap_gselnt_(int* ntn) {
  state.known = false;
  __real_gselnt_(ntn);
}
