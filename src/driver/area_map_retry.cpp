/*
 * Puts edges into an area map under SETER recovery. entsr(1) turns recovery on. After each
 * overflow the array is grown and set up again with ARINAM before the edges are put in again. Once
 * the edges fit, a map short of free room is moved with ARMVAM into a larger array. retsr then
 * restores the earlier mode, so any error still pending is reported.
 */
#include "driver/area_map_retry.h"

#include <climits>
#include <memory>
#include <string>

#include "graphics/ncarg.h"

namespace kestrel {
namespace {

bool map_overflowed() {
  return ncarg::nerro() != 0 &&
         ncarg::semess().find("AREA-MAP ARRAY OVERFLOW") != std::string::npos;
}

// Free words must be at least room times the words used: size 10000, used 4000, room 1 gives 6000
// >= 4000, enough.
bool room_left(WorkArray<int>& kst_area, double room) {
  const long long used = area_map_words_used(kst_area);
  return static_cast<double>(kst_area.size() - used) >=
         room * static_cast<double>(used);
}

// A map that holds its edges but lacks room is moved (ARMVAM) into an
// array large enough, not made again.
void make_room(WorkArray<int>& kst_area, double room) {
  // Used words times (1 + room), plus 1000: used 4000 and room 1 ask for 9000 words.
  const long long wanted = static_cast<long long>(
      static_cast<double>(area_map_words_used(kst_area)) * (1.0 + room)) + 1000;
  if (wanted >= INT_MAX) return;  // as large as it can be: go on
  const int lama = static_cast<int>(wanted);
  std::unique_ptr<int[]> old = kst_area.replace(lama);
  ncarg::armvam(old.get(), kst_area.data(), lama);
}

}  // namespace

long long area_map_words_used(WorkArray<int>& kst_area) {
  const int* iam = kst_area.data();
  // IAM(5) and IAM(6) in 0-based indexing.
  return static_cast<long long>(kst_area.size()) - (iam[5] - iam[4] - 1);
}

void until_the_map_holds(WorkArray<int>& kst_area,
                         const std::function<void()>& put_edges,
                         double room) {
  const int mode = ncarg::entsr(1);
  for (;;) {
    put_edges();
    if (!map_overflowed()) break;
    // A result of 0 means the map cannot grow; the overflow is left pending for retsr to report.
    const int lama = larger_area_map(kst_area.size());
    if (lama == 0) break;
    // Clears the pending error; otherwise nerro would stay nonzero and the next pass would see an
    // overflow again.
    ncarg::errof();
    kst_area.resize(lama);
    ncarg::arinam(kst_area.data(), lama);
  }
  if (ncarg::nerro() == 0 && !room_left(kst_area, room)) make_room(kst_area, room);
  ncarg::retsr(mode);
}

}  // namespace kestrel
