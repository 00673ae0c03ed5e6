#include "driver/tiles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>

namespace kestrel {
namespace {

// The columns whose band edges are counted for the tiles' shape.
constexpr int kSampledColumns = 256;

// The band of each value among the levels: how many levels lie at or
// below it.
class Bands {
 public:
  explicit Bands(std::span<const float> levels) : sorted_(levels.begin(), levels.end()) {
    std::sort(sorted_.begin(), sorted_.end());
  }
  long of(float v) const {
    return std::upper_bound(sorted_.begin(), sorted_.end(), v) - sorted_.begin();
  }

 private:
  std::vector<float> sorted_;
};

// The value at column i, row j (1-based).
float at(const Section& s, int i, int j) {
  return s.f[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * s.nt];
}

// The ends of the runs of 1..n that tile_spans makes, each interior end e
// (the shared cell e-1..e) moved within a quarter of the run to where
// `crossed(e)` is least.
std::vector<int> seam_ends(int n, int cells, const std::function<long(int)>& crossed) {
  const std::vector<Span> even = tile_spans(n, cells, 0);
  std::vector<int> ends{1};
  const int reach = cells / 4;
  for (std::size_t k = 0; k + 1 < even.size(); ++k) {
    const int nominal = even[k].last;
    const int lo = std::max(nominal - reach, ends.back() + 1);
    const int hi = std::min(nominal + reach, n - 1);
    int best = nominal;
    long fewest = crossed(nominal);
    for (int e = lo; e <= hi; ++e) {
      const long c = crossed(e);
      if (c < fewest || (c == fewest && std::abs(e - nominal) < std::abs(best - nominal))) {
        best = e;
        fewest = c;
      }
    }
    ends.push_back(best);
  }
  ends.push_back(n);
  return ends;
}

std::vector<Span> overlapping(const std::vector<int>& ends) {
  std::vector<Span> spans;
  for (std::size_t k = 0; k + 1 < ends.size(); ++k)
    spans.push_back(Span{k == 0 ? 1 : ends[k] - 1, ends[k + 1]});
  return spans;
}

// The tiles' shape (fill_tile_shape) from the band edges along a sample
// of the columns.
TileShape shape_of(const Section& s, const Bands& bands) {
  const int step = std::max(1, s.nt / kSampledColumns);
  long long edges = 0, cells = 0;
  for (int i = 1; i <= s.nt; i += step) {
    long below = bands.of(at(s, i, 1));
    for (int j = 2; j <= s.lx; ++j) {
      const long here = bands.of(at(s, i, j));
      edges += std::abs(here - below);
      below = here;
      ++cells;
    }
  }
  if (edges == 0) return {};
  const double per_cell = static_cast<double>(edges) / static_cast<double>(cells);
  const int rows = static_cast<int>(std::clamp(std::lround(kEdgesAlongATileColumn / per_cell),
                                               static_cast<long>(kFewestFillTileRows),
                                               static_cast<long>(kFillTileCells)));
  const int columns =
      std::clamp(kFillTileCells * kFillTileCells / rows, kFillTileCells, 4 * kFillTileCells);
  return {columns, rows};
}

}  // namespace

std::vector<Span> tile_spans(int n, int cells, int overlap) {
  if (n <= 1 || cells < 1) return {Span{1, std::max(n, 1)}};
  const int tiles = (n - 1 + cells - 1) / cells;
  std::vector<Span> spans;
  spans.reserve(static_cast<std::size_t>(tiles));
  // Tile k takes cells ends[k] .. ends[k+1], evenly spread, and the
  // `overlap` cells before them.
  auto end = [&](int k) { return 1 + static_cast<int>(static_cast<long long>(n - 1) * k / tiles); };
  for (int k = 0; k < tiles; ++k)
    spans.push_back(Span{k == 0 ? 1 : std::max(1, end(k) - overlap), end(k + 1)});
  return spans;
}

TileShape fill_tile_shape(const Section& s, std::span<const float> levels) {
  return shape_of(s, Bands(levels));
}

Tiling fill_tiling(const Section& s, std::span<const float> levels) {
  const Bands bands(levels);
  const TileShape shape = shape_of(s, bands);
  // A seam between columns e-1 and e: the rows where their bands differ.
  auto across_columns = [&](int e) {
    long n = 0;
    for (int j = 1; j <= s.lx; ++j) n += bands.of(at(s, e - 1, j)) != bands.of(at(s, e, j));
    return n;
  };
  auto across_rows = [&](int e) {
    long n = 0;
    for (int i = 1; i <= s.nt; ++i) n += bands.of(at(s, i, e - 1)) != bands.of(at(s, i, e));
    return n;
  };
  return {overlapping(seam_ends(s.nt, shape.columns, across_columns)),
          overlapping(seam_ends(s.lx, shape.rows, across_rows))};
}

}  // namespace kestrel
