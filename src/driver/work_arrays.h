// The work space of the contour and shading sequence: CONPACK's real and
// integer work arrays, the area map, and the space ARSCAM hands to the fill
// callback, held by the run (driver/run.h) and handed to the stages that
// draw. Each plot sizes them for its section (work_sizes), and the area map
// grows when AREAS finds it full (area_map_retry.h). New space is left
// unwritten, so that only the pages the library uses take memory.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace kestrel {

// The smallest sizes, those every plot gets at least.
constexpr int kLrwk = 15000;       // RWRK
constexpr int kLiwk = 7000;        // IWRK
constexpr int kLxyw = 15000;       // XWRK, YWRK
constexpr int kLids = 5;           // IAREA, IGRP
constexpr int kLama = 2000000;     // kst_area

// An array handed to the library. Resizing forgets the contents.
template <class T>
class WorkArray {
 public:
  explicit WorkArray(int n) { resize(n); }
  void resize(int n) {
    if (n == n_) return;
    p_.reset();
    p_.reset(new T[static_cast<std::size_t>(n)]);  // left unwritten
    n_ = n;
  }
  // Swap in a new array of n elements, unwritten, and hand back the old.
  std::unique_ptr<T[]> replace(int n) {
    std::unique_ptr<T[]> old = std::move(p_);
    p_.reset(new T[static_cast<std::size_t>(n)]);
    n_ = n;
    return old;
  }
  T* data() { return p_.get(); }
  int size() const { return n_; }

 private:
  std::unique_ptr<T[]> p_;
  int n_ = 0;
};

// What a section of nt x lx points is given before drawing starts.
struct WorkSizes {
  int lrwk, liwk, lama;
};
WorkSizes work_sizes(int nt, int lx);
// The next size of an area map found too small; 0 when it cannot grow.
int larger_area_map(int lama);

struct WorkArrays {
  WorkArray<float> RWRK{kLrwk};
  WorkArray<int> IWRK{kLiwk};
  WorkArray<float> XWRK{kLxyw};
  WorkArray<float> YWRK{kLxyw};
  std::array<int, kLids> IAREA{};
  std::array<int, kLids> IGRP{};
  // The area map of every plot that contours.
  WorkArray<int> kst_area{kLama};
  // The small area map of one tile of a large section: its bands, then
  // the label boxes that mask its lines. Set up by the first tile.
  WorkArray<int> tile_area{0};

  // Resize RWRK, IWRK and kst_area to work_sizes(nt, lx).
  void size_for(int nt, int lx);
  // Make XWRK and YWRK large enough for the largest area `map` can hand
  // to ARSCAM: every point in the map on its boundary. They only grow.
  void size_scan_arrays(WorkArray<int>& map);
};

}  // namespace kestrel
