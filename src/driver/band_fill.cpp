#include "driver/band_fill.h"

#include <algorithm>
#include <cstddef>

#include "driver/active_run.h"
#include "driver/area_map_retry.h"
#include "graphics/ncarg.h"

namespace kestrel {
namespace {

// A tile's map: 20 words per grid point of the largest tile never
// overflowed on noisy or many-wave fields; a map found full grows all the
// same.
int tile_map_words(const Tiling& tiles) {
  auto longest = [](const std::vector<Span>& spans) {
    int n = 1;
    for (const Span& s : spans) n = std::max(n, s.last - s.first + 1);
    return n;
  };
  return 20 * (longest(tiles.columns) + 2) * (longest(tiles.rows) + 2);
}

// CONPACK's user coordinates of the grid's first and last index along one
// axis ("XC1"/"XCM" or "YC1"/"YCN"). Equal values mean 1 and the count.
struct AxisCoordinates {
  const char* first_name;
  const char* last_name;
  float first = 0.f;
  float last = 0.f;

  void fetch() {
    first = ncarg::cpgetr(first_name);
    last = ncarg::cpgetr(last_name);
  }
  void restore() const {
    ncarg::cpsetr(first_name, first);
    ncarg::cpsetr(last_name, last);
  }
  // The coordinate of index i of n, as CONPACK maps the whole grid.
  float at(int i, int n) const {
    const double lo = first == last ? 1.0 : first;
    const double hi = first == last ? static_cast<double>(n) : last;
    if (n <= 1) return static_cast<float>(lo);
    return static_cast<float>(lo + (hi - lo) * (i - 1) / (n - 1));
  }
  // A tile's part of the axis: its first and last index mapped as in the
  // whole grid, so that every tile lands where its points lie.
  void set_for(const Span& span, int n) const {
    ncarg::cpsetr(first_name, at(span.first, n));
    ncarg::cpsetr(last_name, at(span.last, n));
  }
};

void scan_map(WorkArrays& w, WorkArray<int>& map) {
  ncarg::arscam(map.data(), w.XWRK.data(), w.YWRK.data(), w.XWRK.size(), w.IAREA.data(),
                w.IGRP.data(), kLids, &pattern_of_active_run);
}

}  // namespace

void fill_from_one_map(WorkArrays& w, const Section& s) {
  ncarg::arinam(w.kst_area.data(), w.kst_area.size());
  ncarg::cprect(s.f, s.nt, s.nt, s.lx, w.RWRK.data(), w.RWRK.size(), w.IWRK.data(),
                w.IWRK.size());
  band_edges_into_map(w, w.kst_area, s.f);
  ncarg::gslwsc(1.f);
  scan_map(w, w.kst_area);
}

// One tile, made CONPACK's field: contoured into the tile's own map and
// scanned with the same callback. The levels are those contdf fixed for
// the whole section; `pattern` finds the band of a tile no edge crosses
// from the tile's range.
namespace {

void fill_tile(WorkArrays& w, float* first) {
  ncarg::arinam(w.tile_area.data(), w.tile_area.size());
  band_edges_into_map(w, w.tile_area, first);
  scan_map(w, w.tile_area);
}

// CONPACK gives the area outside the grid the identifier "AIA" of index
// -1, 0 unless set, which the fill takes for the inside of a grid no band
// edge crosses. Outside a tile lies the rest of the section: for the
// length of the tiles it is given -1, which no band has, so that no tile
// paints over the others.
class OutsideTheTile {
 public:
  OutsideTheTile() {
    pai_ = ncarg::cpgeti(kPai);
    ncarg::cpseti(kPai, -1);
    aia_ = ncarg::cpgeti(kAia);
    ncarg::cpseti(kAia, -1);
  }
  ~OutsideTheTile() {
    ncarg::cpseti(kPai, -1);
    ncarg::cpseti(kAia, aia_);
    ncarg::cpseti(kPai, pai_);
  }
  OutsideTheTile(const OutsideTheTile&) = delete;
  OutsideTheTile& operator=(const OutsideTheTile&) = delete;

 private:
  static constexpr const char* kPai = "PAI - PARAMETER ARRAY INDEX";
  static constexpr const char* kAia = "AIA - AREA IDENTIFIER ABOVE";
  int pai_ = 0;
  int aia_ = 0;
};

}  // namespace

void fill_by_tiles(WorkArrays& w, const Section& s, const Tiling& tiles) {
  io::Progress progress("filling bands", tile_count(tiles), "tiles");
  const OutsideTheTile outside;
  const int words = tile_map_words(tiles);
  if (w.tile_area.size() < words) w.tile_area.resize(words);
  ncarg::gslwsc(1.f);
  for_each_tile(w, s, tiles, progress,
                [&](const Span&, const Span&, float* first) { fill_tile(w, first); });
}

std::size_t tile_count(const Tiling& tiles) { return tiles.columns.size() * tiles.rows.size(); }

void for_each_tile(WorkArrays& w, const Section& s, const Tiling& tiles, io::Progress& progress,
                   const TileWork& each) {
  AxisCoordinates xc{"XC1 - X COORDINATE AT INDEX 1", "XCM - X COORDINATE AT INDEX M"};
  AxisCoordinates yc{"YC1 - Y COORDINATE AT INDEX 1", "YCN - Y COORDINATE AT INDEX N"};
  xc.fetch();
  yc.fetch();
  std::size_t done = 0;
  for (const Span& y : tiles.rows) {
    yc.set_for(y, s.lx);
    for (const Span& x : tiles.columns) {
      xc.set_for(x, s.nt);
      float* first = s.f + static_cast<std::ptrdiff_t>(x.first - 1) +
                     static_cast<std::ptrdiff_t>(y.first - 1) * s.nt;
      ncarg::cprect(first, s.nt, x.last - x.first + 1, y.last - y.first + 1, w.RWRK.data(),
                    w.RWRK.size(), w.IWRK.data(), w.IWRK.size());
      each(x, y, first);
      progress.advance(++done);
    }
  }
  xc.restore();
  yc.restore();
  ncarg::cprect(s.f, s.nt, s.nt, s.lx, w.RWRK.data(), w.RWRK.size(), w.IWRK.data(),
                w.IWRK.size());
}

void fill_bands(WorkArrays& w, const Section& s, std::span<const float> levels) {
  const long long points = static_cast<long long>(s.nt) * s.lx;
  if (points <= kOneMapPoints)
    fill_from_one_map(w, s);
  else
    fill_by_tiles(w, s, fill_tiling(s, levels));
}

void band_edges_into_map(WorkArrays& w, WorkArray<int>& map, float* z) {
  // ARSCAM's own work (the lines it joins holes with, the points it adds)
  // takes room beyond the edges: kept free here, where a retry draws
  // nothing twice.
  constexpr double kScanRoom = 1.0;
  until_the_map_holds(
      map,
      [&] {
        ncarg::cpclam(z, w.RWRK.data(), w.IWRK.data(), map.data());
        if (ncarg::nerro() == 0) ncarg::arpram_contour_bands(map.data());
      },
      kScanRoom);
  w.size_scan_arrays(map);
}

}  // namespace kestrel
