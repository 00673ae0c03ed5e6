// pattern: the area-scan callback that fills each area of the map with the
// fill code of its band.
#include <algorithm>

#include "graphics/ncarg.h"
#include "shading/dfnclr.h"
#include "shading/fill_table.h"
#include "shading/fillcb.h"
#include "shading/hooks.h"

namespace kestrel {
namespace {

constexpr int kContourGroup = 3;  // group of the band levels in the area map

// SOFTFILL's scratch space for one area.
constexpr int kRealScratch = 16384;
constexpr int kIntScratch = 32768;
float rscr[kRealScratch];
int iscr[kIntScratch];

// The band of an area: its identifier in the contour group, the last such
// entry winning; -1 when it has none.
int band_of_area(const int* iarea, const int* igrp, int nids) {
  int ia = -1;
  for (int i = 0; i < nids; ++i)
    if (igrp[i] == kContourGroup) ia = iarea[i];
  return ia;
}

int capped(long long wanted, int capacity) {
  return static_cast<int>(std::min<long long>(wanted, capacity));
}

}  // namespace

void pattern(float* xcra, float* ycra, int* ncra, int* iarea, int* igrp,
             int* nids) {
  if (*ncra <= 3 || *nids <= 0) return;
  const int ia = band_of_area(iarea, igrp, *nids);
  // 0 and below belong to no band. Above the last band (NPATS + 1) the code
  // slot after the bands in use is taken; with 28 bands there is none.
  if (ia <= 0 || ia > static_cast<int>(fillcb.ipat.size())) return;
  const int code = fillcb.ipat[static_cast<size_t>(ia - 1)];
  if (!fill_code_known(code)) return;
  int ici = 0;
  dfnclr(code, ici);
  ncarg::sfsgfa(xcra, ycra, *ncra, rscr, capped(3LL * *ncra, kRealScratch),
                iscr, capped(5LL * *ncra, kIntScratch), ici);
}

}  // namespace kestrel
