// pattern: the area-scan callback that fills each area of the map with the
// fill code of its band.
#include "shading/pattern.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "graphics/ncarg.h"
#include "shading/dfnclr.h"
#include "shading/fill_table.h"
#include "deck/cards.h"

namespace kestrel {
namespace {

constexpr int kContourGroup = 3;  // group of the band levels in the area map

// SOFTFILL's scratch space for one area.
constexpr int kRealScratch = 16384;
constexpr int kIntScratch = 32768;
float rscr[kRealScratch];
int iscr[kIntScratch];

// SOFTFILL needs NRA + NIM reals and NRA + 2 NIM integers of scratch, where
// NIM, the most crossings of one fill line with the area's edges, can reach
// NRA. The arrays above are sure to be enough up to this many vertices; a
// larger area (one band around many islands has tens of thousands) gets
// scratch of its own, or a pattern fill would stop the run with "ARRAY DST
// IS TOO SMALL".
constexpr int kSureVertices = kRealScratch / 2;

// The band of an area: its identifier in the contour group, the last such
// entry winning; -1 when it has none.
int band_of_area(const int* iarea, const int* igrp, int nids) {
  int ia = -1;
  for (int i = 0; i < nids; ++i)
    if (igrp[i] == kContourGroup) ia = iarea[i];
  return ia;
}

// Outside the viewport or the grid some group gives -1.
bool inside_everything(const int* iarea, int nids) {
  for (int i = 0; i < nids; ++i)
    if (iarea[i] < 0) return false;
  return true;
}

// When no band edge crosses the grid, CONPACK knows no band for the grid's
// inside and gives it 0. The whole field then lies in one band: the one
// that holds the middle of its range (CONPACK's, from the last CPRECT).
// Band i + 1 lies above level i, as CONPACK numbers the areas.
int band_of_whole_field(const Fillcb& fillcb) {
  const double zmn = ncarg::cpgetr("ZMN - Z Minimum Value");
  const double zmx = ncarg::cpgetr("ZMX - Z Maximum Value");
  const double middle = 0.5 * zmn + 0.5 * zmx;
  const int levels = std::clamp(fillcb.npats, 0, static_cast<int>(fillcb.clev.size()));
  int band = 1;
  for (int i = 1; i <= levels; ++i)
    if (fillcb.clev[static_cast<size_t>(i - 1)] < middle) band = i + 1;
  return band;
}

int capped(long long wanted, int capacity) {
  return static_cast<int>(std::min<long long>(wanted, capacity));
}

}  // namespace

void pattern(const Fillcb& fillcb, Fillco& fillco, float* xcra, float* ycra, int* ncra, int* iarea,
             int* igrp, int* nids) {
  if (*ncra <= 3 || *nids <= 0) return;
  int ia = band_of_area(iarea, igrp, *nids);
  if (ia == 0 && inside_everything(iarea, *nids)) ia = band_of_whole_field(fillcb);
  // 0 and below belong to no band. Above the last band (NPATS + 1) the code
  // slot after the bands in use is taken; with 28 bands there is none.
  if (ia <= 0 || ia > static_cast<int>(fillcb.ipat.size())) return;
  const int code = fillcb.ipat[static_cast<size_t>(ia - 1)];
  if (!fill_code_known(code)) return;
  int ici = 0;
  dfnclr(fillco, code, ici);
  if (*ncra <= kSureVertices) {
    ncarg::sfsgfa(xcra, ycra, *ncra, rscr, capped(3LL * *ncra, kRealScratch),
                  iscr, capped(5LL * *ncra, kIntScratch), ici);
    return;
  }
  const int nst = capped(3LL * *ncra, std::numeric_limits<int>::max());
  const int nnd = capped(5LL * *ncra, std::numeric_limits<int>::max());
  std::vector<float> real_scratch(static_cast<std::size_t>(nst));
  std::vector<int> int_scratch(static_cast<std::size_t>(nnd));
  ncarg::sfsgfa(xcra, ycra, *ncra, real_scratch.data(), nst, int_scratch.data(), nnd, ici);
}

}  // namespace kestrel
