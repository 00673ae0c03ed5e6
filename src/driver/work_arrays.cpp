#include "driver/work_arrays.h"

#include <algorithm>
#include <climits>

namespace kestrel {

namespace {

// Words per grid point. CONPACK's integer space marks at most one start of
// a closed contour per grid cell while it traces a level, and its search
// for highs and lows sorts an index of the whole grid: one word per point
// bounds it. Its real space holds label positions and highs and lows, far
// fewer than the points. The band edges take about 1 word per point of a
// smooth 1000 x 500 section, 4 of a noisy one and 11 of a dense one:
// starting at 12 spares the map being made again, and the pages of it
// AREAS never writes take no memory.
constexpr long long kIntegerPerPoint = 1;
constexpr long long kRealPerPoint = 1;
constexpr long long kMapPerPoint = 12;

int clamp_int(long long words, int least) {
  return static_cast<int>(std::clamp<long long>(words, least, INT_MAX - 1));
}

}  // namespace

WorkSizes work_sizes(int nt, int lx) {
  const long long points = static_cast<long long>(std::max(nt, 0)) * std::max(lx, 0);
  return {clamp_int(kLrwk / 2 + kRealPerPoint * points, kLrwk),
          clamp_int(kLiwk / 2 + kIntegerPerPoint * points, kLiwk),
          clamp_int(kLama / 2 + kMapPerPoint * points, kLama)};
}

void WorkArrays::size_for(int nt, int lx) {
  const WorkSizes w = work_sizes(nt, lx);
  RWRK.resize(w.lrwk);
  IWRK.resize(w.liwk);
  kst_area.resize(w.lama);
}

int larger_area_map(int lama) {
  if (lama >= INT_MAX - 1) return 0;
  return clamp_int(2LL * lama, lama);
}

void WorkArrays::size_scan_arrays(WorkArray<int>& map) {
  // IAM(5): the last word used at the start of the map, where AREAS keeps
  // its points, ten words each.
  const int points = map.data()[4] / 10;
  const int mcs = std::max(kLxyw, points + 100);
  if (mcs <= XWRK.size()) return;
  XWRK.resize(mcs);
  YWRK.resize(mcs);
}

}  // namespace kestrel
