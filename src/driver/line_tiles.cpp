#include "driver/line_tiles.h"

#include <optional>
#include <vector>

#include "driver/area_map_retry.h"
#include "driver/band_fill.h"
#include "driver/plot_kinds.h"
#include "graphics/ncarg.h"

namespace kestrel {
namespace {

// A tile's map of label boxes: room for a few hundred boxes, grown when
// a tile holds more.
constexpr int kTileLabelMapWords = 100000;

}  // namespace

void draw_lines_and_labels(WorkArrays& w, const Section& s) {
  if (static_cast<long long>(s.nt) * s.lx > kOneMapPoints) {
    draw_lines_by_tiles(w, s);
    return;
  }
  mask_of_label_boxes(w, s);
  ncarg::cpcldm_cpdrpl(s.f, w.RWRK.data(), w.IWRK.data(), w.kst_area.data());
  ncarg::cplbdr(s.f, w.RWRK.data(), w.IWRK.data());
}

void draw_lines_by_tiles(WorkArrays& w, const Section& s) {
  const Tiling tiles{tile_spans(s.nt, kLineTileCells, 0), tile_spans(s.lx, kLineTileCells, 0)};
  // Counted from here: placing the labels over the whole section comes
  // first, and takes its part of the time.
  io::Progress progress("drawing lines", tile_count(tiles), "tiles");
  // Nothing here changes the transformation, and CONPACK converts every
  // point of every line to place the labels.
  const ncarg::FastConversions fast;
  // The labels are placed over the whole section, by the same rules as
  // ever, and drawn first: the lines are masked by their boxes, so nothing
  // drawn later crosses them. Drawing them after the tiles would take
  // a second placement, since CPRECT forgets the labels placed; their boxes
  // are kept for the tiles' maps.
  ncarg::cplbdr(s.f, w.RWRK.data(), w.IWRK.data());
  std::optional<std::vector<ncarg::LabelBox>> boxes = ncarg::label_boxes(w.RWRK.data());
  if (boxes) {
    if (w.tile_area.size() < kTileLabelMapWords) w.tile_area.resize(kTileLabelMapWords);
  } else {
    // One map of every box, which CPLBAM makes from the labels placed.
    mask_of_label_boxes(w, s);
  }
  for_each_tile(w, s, tiles, progress, [&](const Span&, const Span&, float* first) {
    int* mask = w.kst_area.data();
    if (boxes) {
      ncarg::arinam(w.tile_area.data(), w.tile_area.size());
      until_the_map_holds(w.tile_area, [&] {
        ncarg::label_boxes_near_field(w.tile_area.data(), *boxes);
        if (ncarg::nerro() == 0) ncarg::arpram(w.tile_area.data());
      });
      mask = w.tile_area.data();
    }
    ncarg::cpcldm_cpdrpl(first, w.RWRK.data(), w.IWRK.data(), mask);
  });
}

}  // namespace kestrel
