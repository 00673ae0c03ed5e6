// What the library draws on a frame, watched where every drawing reaches
// GKS: the output primitives GPL (polyline), GFA (fill area) and GPM
// (polymarker). CONPACK, AUTOGRAPH, PLOTCHAR, SOFTFILL and LABELBAR all
// draw through them. The program is linked with the linker's --wrap for
// these three routines, so that every call, the library's own included,
// comes here first and goes on to the routine itself unchanged.
#include <algorithm>

#include "graphics/ncarg.h"

extern "C" {
void __real_gpl_(int*, float*, float*);
void __real_gfa_(int*, float*, float*);
void __real_gpm_(int*, float*, float*);
void __wrap_gpl_(int* n, float* x, float* y);
void __wrap_gfa_(int* n, float* x, float* y);
void __wrap_gpm_(int* n, float* x, float* y);
void gqcntn_(int* err, int* ntn);
void gqnt_(int* ntn, int* err, float* window, float* viewport);
void gqclip_(int* err, int* clsw, float* clrect);
}

namespace ncarg {
namespace {

Extent drawn;  // since the last frame advance

// The points in world coordinates of the current normalization
// transformation, as fractions of the frame, cut to the clipping
// rectangle when clipping is on and to the frame itself.
void note(int n, const float* x, const float* y) {
  if (n <= 0) return;
  int err = 0, ntn = 0, clsw = 0;
  float w[4] = {0, 1, 0, 1}, v[4] = {0, 1, 0, 1}, clip[4] = {0, 1, 0, 1};
  gqcntn_(&err, &ntn);
  gqnt_(&ntn, &err, w, v);
  if (err != 0) return;
  gqclip_(&err, &clsw, clip);
  const float sx = (v[1] - v[0]) / (w[1] - w[0]);
  const float sy = (v[3] - v[2]) / (w[3] - w[2]);
  const auto [x0, x1] = std::minmax_element(x, x + n);
  const auto [y0, y1] = std::minmax_element(y, y + n);
  // Either direction of a window maps its lower world value to its edge.
  float u0 = v[0] + (*x0 - w[0]) * sx, u1 = v[0] + (*x1 - w[0]) * sx;
  float t0 = v[2] + (*y0 - w[2]) * sy, t1 = v[2] + (*y1 - w[2]) * sy;
  Extent e{std::min(u0, u1), std::max(u0, u1), std::min(t0, t1), std::max(t0, t1)};
  const float lo_x = clsw == 1 ? clip[0] : 0.f, hi_x = clsw == 1 ? clip[1] : 1.f;
  const float lo_y = clsw == 1 ? clip[2] : 0.f, hi_y = clsw == 1 ? clip[3] : 1.f;
  e.left = std::max(e.left, std::max(lo_x, 0.f));
  e.right = std::min(e.right, std::min(hi_x, 1.f));
  e.bottom = std::max(e.bottom, std::max(lo_y, 0.f));
  e.top = std::min(e.top, std::min(hi_y, 1.f));
  drawn.add(e);
}

}  // namespace

Extent drawn_extent() { return drawn; }
void start_extent() { drawn = Extent{}; }

}  // namespace ncarg

extern "C" {
void __wrap_gpl_(int* n, float* x, float* y) {
  ncarg::note(*n, x, y);
  __real_gpl_(n, x, y);
}
void __wrap_gfa_(int* n, float* x, float* y) {
  ncarg::note(*n, x, y);
  __real_gfa_(n, x, y);
}
void __wrap_gpm_(int* n, float* x, float* y) {
  ncarg::note(*n, x, y);
  __real_gpm_(n, x, y);
}
}
