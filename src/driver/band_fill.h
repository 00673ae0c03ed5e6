// The bands of a shaded plot filled through `pattern`: from one area map of
// the whole section when the section is small, tile by tile when it is
// large. One map holding every band edge of a large noisy section costs
// AREAS time that grows with the square of the edges; tiles, each with a
// small map of its own, keep the cost in step with the section.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "driver/plot.h"
#include "driver/tiles.h"
#include "driver/work_arrays.h"
#include "io/progress.h"

namespace kestrel {

// Sections of up to this many points are filled from one area map: their
// fills stay exactly as they have always been drawn.
constexpr long long kOneMapPoints = 65536;
// Each tile of the section made CONPACK's field in turn: CPRECT of its
// part of the array, with the section's first dimension, and its part of
// the grid coordinates ("XC1"/"XCM", "YC1"/"YCN"), so that every tile
// lands where its points lie. `each` is then given the tile and its first
// point; `progress` counts the tiles done. On return the whole section is
// CONPACK's field again, with its coordinates as they were.
using TileWork = std::function<void(const Span& x, const Span& y, float* first)>;
void for_each_tile(WorkArrays& w, const Section& s, const Tiling& tiles, io::Progress& progress,
                   const TileWork& each);
// The number of tiles of a tiling.
std::size_t tile_count(const Tiling& tiles);

// The bands filled: contdf has installed the fill levels, `levels`; the
// work arrays are sized for the section (size_for). On return the whole
// section is CONPACK's field again (CPRECT), with its coordinates as they
// were, and the line width scale is 1.
void fill_bands(WorkArrays& w, const Section& s, std::span<const float> levels);

// The two ways fill_bands takes, by the size of the section: one area map
// of the whole section, and the tiles given (fill_tiling).
void fill_from_one_map(WorkArrays& w, const Section& s);
void fill_by_tiles(WorkArrays& w, const Section& s, const Tiling& tiles);

// The band edges (CPCLAM) of the field `z` last given to CPRECT into the
// area map `map` (set up by ARINAM), preprocessed, with room left for
// ARSCAM; XWRK and YWRK at least large enough for the largest area.
void band_edges_into_map(WorkArrays& w, WorkArray<int>& map, float* z);

}  // namespace kestrel
