// How a large section is cut into tiles: the lines into square tiles that
// share their boundary points, the bands into tiles that overlap by a cell,
// shaped and placed by where the band edges run.
#pragma once

#include <span>
#include <vector>

#include "driver/plot.h"

namespace kestrel {

// The cells of a tile along each side: of the fills, and of the lines.
// A tile's area map costs AREAS time that grows faster than its edges (each
// line begun is put in place along all the map holds), so the fills take
// the smaller tiles; the lines, whose dashes start again in each tile,
// the larger.
constexpr int kFillTileCells = 48;
constexpr int kLineTileCells = 64;
// Fill tiles flattened where band edges cross the rows often: no fewer
// rows than this, and about as many band edges met along a tile's column.
constexpr int kFewestFillTileRows = 12;
constexpr double kEdgesAlongATileColumn = 12.0;

// A run of grid points from `first` to `last` (1-based, inclusive).
struct Span {
  int first = 1;
  int last = 1;
  bool operator==(const Span&) const = default;
};

// The tiles of a section: the runs of its columns and of its rows.
struct Tiling {
  std::vector<Span> columns;
  std::vector<Span> rows;
};

// Points 1..n cut into runs of about `cells` cells each. Neighbours
// overlap by `overlap` cells: by one for the fills, so that each seam lies
// inside a cell the next tile fills again (no hairline shows where two
// tiles' fills meet); by none for the lines, which are drawn once.
std::vector<Span> tile_spans(int n, int cells, int overlap = 1);

// The cells of a fill tile along X (columns) and Y (rows).
struct TileShape {
  int columns = kFillTileCells;
  int rows = kFillTileCells;
  bool operator==(const TileShape&) const = default;
};

// The shape of the fill tiles of a section whose bands lie between
// `levels`. AREAS finds where edges cross by sweeping a vertical line over
// the map and testing each point against every edge the line meets, so a
// tall tile of a section whose band edges cross the rows often keeps that
// list long: there the tiles are flattened, down to kFewestFillTileRows
// rows, and widened to about as many cells. Square tiles elsewhere. The
// edges are counted along a sample of the columns.
TileShape fill_tile_shape(const Section& s, std::span<const float> levels);

// The fill tiles: runs of about the shape's cells, overlapping by one cell.
// Both neighbours fill the cell they share, so a band edge running along
// it would be drawn twice (darker, where a renderer smooths its edges):
// each seam is moved, by up to a quarter of a tile, to the cell crossed by
// the fewest band edges, the nearest to its even place among equals.
Tiling fill_tiling(const Section& s, std::span<const float> levels);

}  // namespace kestrel
