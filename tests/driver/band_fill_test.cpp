// The band fill of a shaded plot: small sections from one area map, large
// ones tile by tile, each tile contoured from its own part of the section
// where the whole grid puts it, and every tile's areas filled with the
// band its values lie in.
#include "driver/band_fill.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "driver/active_run.h"
#include "driver/drawing_support.h"
#include "driver/run.h"
#include "graphics/ncarg.h"
#include "support/recording.h"

namespace kestrel {
namespace {

using testing_support::calls_of;
namespace rec = ncarg::recording;

constexpr const char* kXc1 = "XC1 - X COORDINATE AT INDEX 1";
constexpr const char* kXcm = "XCM - X COORDINATE AT INDEX M";
constexpr const char* kYc1 = "YC1 - Y COORDINATE AT INDEX 1";
constexpr const char* kYcn = "YCN - Y COORDINATE AT INDEX N";

// The map-making and fill in their order: the field given, the map set up,
// the band edges put in (in recovery mode) and the map scanned; each call
// up to the arguments that say which (a CPRECT's dimensions, an ARINAM's
// length), the rest of a call's arguments left out.
std::vector<std::string> drawing() {
  std::vector<std::string> out;
  for (const std::string& c : rec::calls()) {
    if (c.starts_with("CPRECT(")) {
      std::size_t end = c.find(',');
      for (int k = 0; k < 2 && end != std::string::npos; ++k) end = c.find(',', end + 1);
      out.push_back(c.substr(0, end) + ")");
    } else if (c.starts_with("ARSCAM(")) {
      out.push_back("ARSCAM");
    } else {
      for (const char* d : {"ARINAM(", "ENTSR(", "RETSR(", "CPCLAM", "ARPRAM"})
        if (c.starts_with(d)) out.push_back(c);
    }
  }
  return out;
}

std::string cprect(int kzdt, int m, int n) {
  return "CPRECT(" + std::to_string(kzdt) + "," + std::to_string(m) + "," + std::to_string(n) + ")";
}
// One tile's map: set up, its band edges put in, scanned.
std::vector<std::string> tile_map(int words) {
  return {"ARINAM(" + std::to_string(words) + ")",
          "ENTSR(1)",
          "CPCLAM()",
          "ARPRAM(1,0,0)()",
          "RETSR(2)",
          "ARSCAM"};
}

// The field CONPACK was given at each CPRECT: the dimensions of its part
// of the section and the user coordinates of the part's first and last
// points in force then (nothing where none was set).
struct Field {
  int m = 0, n = 0;
  std::optional<float> xc1, xcm, yc1, ycn;
  bool operator==(const Field&) const = default;
};
void PrintTo(const Field& f, std::ostream* os) {
  auto r = [](std::optional<float> v) { return v ? rec::real_text(*v) : std::string("-"); };
  *os << f.m << "x" << f.n << " x " << r(f.xc1) << ".." << r(f.xcm) << " y " << r(f.yc1) << ".."
      << r(f.ycn);
}
std::vector<Field> fields_given() {
  const std::vector<rec::ConpackState> at = rec::conpack_at("CPRECT(");
  const std::vector<std::string> rects = calls_of("CPRECT(");
  std::vector<Field> out;
  for (std::size_t k = 0; k < at.size() && k < rects.size(); ++k) {
    Field f;
    std::sscanf(rects[k].c_str(), "CPRECT(%*d,%d,%d,", &f.m, &f.n);
    f.xc1 = at[k].real(kXc1);
    f.xcm = at[k].real(kXcm);
    f.yc1 = at[k].real(kYc1);
    f.ycn = at[k].real(kYcn);
    out.push_back(f);
  }
  return out;
}

TEST(TileSpans, CutPointsIntoOverlappingRuns) {
  struct Case {
    int n, cells;
    std::vector<Span> spans;
  };
  const Case cases[] = {
      {1, 64, {{1, 1}}},
      {2, 64, {{1, 2}}},
      {65, 64, {{1, 65}}},                // 64 cells: one tile
      {66, 64, {{1, 33}, {32, 66}}},      // one cell more: two even tiles
      {129, 64, {{1, 65}, {64, 129}}},
      {301, 64, {{1, 61}, {60, 121}, {120, 181}, {180, 241}, {240, 301}}},
      {4, 1, {{1, 2}, {1, 3}, {2, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " points, " << c.cells << " cells");
    EXPECT_EQ(tile_spans(c.n, c.cells), c.spans);
  }
}

// Without overlap (the lines) neighbours share their boundary point alone.
TEST(TileSpans, WithoutOverlapShareOnePoint) {
  EXPECT_EQ(tile_spans(301, 64, 0),
            (std::vector<Span>{{1, 61}, {61, 121}, {121, 181}, {181, 241}, {241, 301}}));
  EXPECT_EQ(tile_spans(65, 64, 0), (std::vector<Span>{{1, 65}}));
  EXPECT_EQ(tile_spans(4, 1, 0), (std::vector<Span>{{1, 2}, {2, 3}, {3, 4}}));
}

// Over many lengths: the runs start at 1, end at n, each begins one cell
// before the last point of the one before, and none is longer than asked.
TEST(TileSpans, CoverEveryCellWithOneCellOfOverlap) {
  for (const int cells : {2, 7, 64}) {
    for (int n = 2; n <= 700; ++n) {
      const std::vector<Span> spans = tile_spans(n, cells);
      ASSERT_FALSE(spans.empty());
      EXPECT_EQ(spans.front().first, 1);
      EXPECT_EQ(spans.back().last, n);
      for (std::size_t k = 0; k < spans.size(); ++k) {
        const int own_cells = spans[k].last - spans[k].first - (k > 0 ? 1 : 0);
        EXPECT_GE(own_cells, 1) << n;
        EXPECT_LE(own_cells, cells) << n;
        if (k > 0) {
          EXPECT_EQ(spans[k].first, spans[k - 1].last - 1) << n;
        }
      }
    }
  }
}

// A section of nt x lx points, value(column, row) at each (1-based).
std::vector<float> field(int nt, int lx, float (*value)(int column, int row)) {
  std::vector<float> f(static_cast<std::size_t>(nt) * static_cast<std::size_t>(lx));
  for (int i = 0; i < lx; ++i)
    for (int j = 0; j < nt; ++j)
      f[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * static_cast<std::size_t>(nt)] =
          value(j + 1, i + 1);
  return f;
}

float column_number(int column, int) { return static_cast<float>(column); }
// Below, between and above the limits 100 and 200 by turns, changing band
// every `n` rows: 2/n band edges cross each cell of a column.
template <int n>
float bands_by_rows(int, int row) {
  return (row - 1) / n % 2 == 0 ? 0.f : 300.f;
}

// The tiles are square unless band edges cross the rows often: then they
// are flattened, until about 12 edges cross a tile's column, down to 12
// rows, and widened to about as many cells, up to four tiles' width.
TEST(FillTileShape, FlattenedWhereBandEdgesCrossTheRowsOften) {
  struct Case {
    const char* name;
    float (*value)(int, int);
    TileShape shape;
  };
  const Case cases[] = {
      {"edges along the rows only", &column_number, {48, 48}},
      {"an edge in every 4 cells", &bands_by_rows<8>, {48, 48}},
      {"an edge in every 3 cells", &bands_by_rows<6>, {62, 37}},
      {"an edge in every cell", &bands_by_rows<2>, {192, 12}},
      {"two edges in every cell", &bands_by_rows<1>, {192, 12}},
  };
  const float levels[] = {200.f, 100.f, 1.0e37f};  // in any order
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> f = field(400, 300, c.value);
    EXPECT_EQ(fill_tile_shape(Section{f.data(), 400, 300}, levels), c.shape);
  }
  std::vector<float> f = field(400, 300, &bands_by_rows<1>);
  EXPECT_EQ(fill_tile_shape(Section{f.data(), 400, 300}, {}), TileShape{});  // no levels
}

// The cell two fill tiles share is filled by both: a seam is moved off a
// cell that band edges run along, to the nearest one they do not, within a
// quarter of a tile; where every cell near it is crossed alike it stays.
TEST(FillTiling, SeamsLeaveTheCellsBandEdgesRunAlong) {
  const float levels[] = {100.f, 200.f};
  {
    SCOPED_TRACE("band edges along every other row");
    std::vector<float> f = field(400, 300, &bands_by_rows<2>);
    const Tiling tiles = fill_tiling(Section{f.data(), 400, 300}, levels);
    EXPECT_EQ(tiles.columns, tile_spans(400, 192));  // no edge crosses a column
    ASSERT_EQ(tiles.rows.size(), tile_spans(300, 12).size());
    for (std::size_t k = 1; k < tiles.rows.size(); ++k) {
      const int shared = tiles.rows[k].first;  // the cell shared..shared+1
      EXPECT_EQ(shared, tiles.rows[k - 1].last - 1);
      EXPECT_EQ(bands_by_rows<2>(1, shared), bands_by_rows<2>(1, shared + 1)) << shared;
      EXPECT_LE(std::abs(tiles.rows[k - 1].last - tile_spans(300, 12, 0)[k - 1].last), 3);
    }
  }
  {
    SCOPED_TRACE("a band edge in the cell of a seam's even place");
    // 400 columns in 9 tiles of 48 cells: the second seam's cell is 88..89.
    std::vector<float> f = field(400, 100, [](int column, int) { return column <= 88 ? 0.f : 300.f; });
    const Tiling tiles = fill_tiling(Section{f.data(), 400, 100}, levels);
    std::vector<Span> expected = tile_spans(400, 48);
    ASSERT_EQ(expected[1], (Span{44, 89}));
    expected[1].last = 88;  // the nearest cell no edge crosses, 87..88
    expected[2].first = 87;
    EXPECT_EQ(tiles.columns, expected);
    EXPECT_EQ(tiles.rows, tile_spans(100, 48));
  }
}

// A section whose value is its column number: each tile's range is the
// columns it spans.
class BandFill : public ::testing::Test {
 protected:
  void SetUp() override {
    rec::reset();
    rec::simulate_field_range(true);
    // Every ARSCAM hands on one area no band edge crosses: the band is
    // found from the range of the field last given to CPRECT.
    rec::preset_scan_areas({rec::ScanArea{5, {0, 0}, {3, 4}}});
    run.fillcb.npats = 3;
    run.fillcb.ipat[0] = 100;  // below 100: colour 2
    run.fillcb.ipat[1] = 110;  // 100 to 200: colour 12
    run.fillcb.ipat[2] = 120;  // above 200: colour 22
    run.fillcb.clev[0] = 100.f;
    run.fillcb.clev[1] = 200.f;
  }

  void fill(int nt, int lx, float (*value)(int column, int row) = &column_number) {
    f = field(nt, lx, value);
    s = Section{f.data(), nt, lx};
    run.work.size_for(nt, lx);
    ncarg::gslwsc(2.f);  // heavy lines of an earlier plot
    fill_bands(run.work, s, std::span<const float>(run.fillcb.clev.data(), 3));
  }

  kestrel::Run run;
  const ActiveRun active{run};
  std::vector<float> f;
  Section s;
};

// 256 x 256 points, the most one map takes: the fill is drawn as it
// always was, one map for the whole section.
TEST_F(BandFill, SmallSectionFromOneMap) {
  fill(256, 256);
  std::vector<std::string> expected = tile_map(run.work.kst_area.size());
  expected.insert(expected.begin() + 1, cprect(256, 256, 256));
  EXPECT_EQ(drawing(), expected);
  EXPECT_EQ(rec::line_width_at("ARSCAM"), std::vector<float>{1.f});
  // Nothing set in CONPACK: the coordinates and the outside untouched.
  const rec::ConpackState set = rec::conpack_logged();
  EXPECT_TRUE(set.reals.empty() && set.ints.empty() && set.level_ints.empty()) << set.reals.size();
  // The middle of 1..256 lies between 100 and 200.
  EXPECT_EQ(calls_of("SFSGFA"), std::vector<std::string>{"SFSGFA(5,15,25,12)"});
}

// 301 x 241 points: 7 x 5 tiles, each its own CPRECT of the section's
// part (first dimension 301), its own small map with the overflow check
// around the edges and the scan, and then the whole section again for the
// lines.
TEST_F(BandFill, LargeSectionTileByTile) {
  fill(301, 241);
  const std::vector<Span> columns = tile_spans(301, kFillTileCells);
  const std::vector<Span> rows = tile_spans(241, kFillTileCells);
  ASSERT_EQ(columns.size(), 7u);
  ASSERT_EQ(rows.size(), 5u);

  // Each tile given its part of the section (first dimension 301) where
  // the whole grid puts it, with its own small map around its edges and
  // the scan; then the whole section again, its coordinates as they were,
  // for the lines.
  std::vector<std::string> order;
  std::vector<Field> fields;
  std::vector<std::string> bands;
  for (const Span& y : rows) {
    for (const Span& x : columns) {
      const int m = x.last - x.first + 1, n = y.last - y.first + 1;
      order.push_back(cprect(301, m, n));
      for (const std::string& c : tile_map(run.work.tile_area.size())) order.push_back(c);
      fields.push_back({m, n, static_cast<float>(x.first), static_cast<float>(x.last),
                        static_cast<float>(y.first), static_cast<float>(y.last)});
      // The field is the column number, and the stand-in fills a tile with
      // the band of its middle column (below 100, 100-200, above 200).
      const float middle = 0.5f * static_cast<float>(x.first + x.last);
      bands.push_back(middle < 100.f ? "SFSGFA(5,15,25,2)"
                      : middle < 200.f ? "SFSGFA(5,15,25,12)"
                                       : "SFSGFA(5,15,25,22)");
    }
  }
  order.push_back(cprect(301, 301, 241));
  fields.push_back({301, 241, 0.f, 0.f, 0.f, 0.f});
  EXPECT_EQ(drawing(), order);
  EXPECT_EQ(fields_given(), fields);
  // No tile is given the whole section's map.
  EXPECT_NE(run.work.tile_area.size(), run.work.kst_area.size());
  EXPECT_EQ(calls_of("SFSGFA"), bands);
  // Outside a tile's grid lies no band (-1) while the tiles are filled,
  // with lines of width 1; afterwards the outside and the index are as
  // they were.
  for (const rec::ConpackState& scan : rec::conpack_at("ARSCAM("))
    EXPECT_EQ(scan.integer("AIA", -1), -1);
  EXPECT_EQ(rec::line_width_at("ARSCAM"), std::vector<float>(35, 1.f));
  const rec::ConpackState after = rec::conpack();
  EXPECT_EQ(after.integer("AIA", -1), 0);
  EXPECT_EQ(after.integer("PAI"), 0);
}

// Band edges in every cell of a column: flat tiles, each contoured from its
// own part of the section.
TEST_F(BandFill, FlatTilesWhereBandEdgesCrossTheRows) {
  fill(301, 241, &bands_by_rows<2>);
  const Tiling tiles = fill_tiling(s, std::span<const float>(run.fillcb.clev.data(), 3));
  ASSERT_EQ(tiles.columns.size(), 2u);
  ASSERT_EQ(tiles.rows.size(), 20u);
  std::vector<Field> fields;
  for (const Span& y : tiles.rows)
    for (const Span& x : tiles.columns)
      fields.push_back({x.last - x.first + 1, y.last - y.first + 1, static_cast<float>(x.first),
                        static_cast<float>(x.last), static_cast<float>(y.first),
                        static_cast<float>(y.last)});
  fields.push_back({301, 241, 0.f, 0.f, 0.f, 0.f});
  EXPECT_EQ(fields_given(), fields);
  EXPECT_EQ(calls_of("ARSCAM").size(), 40u);
}

// Coordinates set for the whole grid (increasing or reversed) are shared
// out over the tiles where their points lie, and put back afterwards.
TEST_F(BandFill, TilesTakeTheirPartOfTheGridCoordinates) {
  struct Case {
    float xc1, xcm, yc1, ycn;
  };
  for (const Case c : {Case{0.f, 3000.f, -2400.f, 0.f}, Case{3000.f, 0.f, 0.f, -2400.f}}) {
    SCOPED_TRACE(c.xc1);
    rec::reset();
    rec::simulate_field_range(true);
    rec::preset_cp_real(kXc1, c.xc1);
    rec::preset_cp_real(kXcm, c.xcm);
    rec::preset_cp_real(kYc1, c.yc1);
    rec::preset_cp_real(kYcn, c.ycn);
    fill(301, 241);
    // Columns 1..301 run 10 units apart, rows 1..241 also.
    auto x_at = [&](int j) { return c.xc1 + (c.xcm - c.xc1) * static_cast<float>(j - 1) / 300.f; };
    auto y_at = [&](int i) { return c.yc1 + (c.ycn - c.yc1) * static_cast<float>(i - 1) / 240.f; };
    std::vector<Field> fields;
    for (const Span& y : tile_spans(241, kFillTileCells))
      for (const Span& x : tile_spans(301, kFillTileCells))
        fields.push_back({x.last - x.first + 1, y.last - y.first + 1, x_at(x.first), x_at(x.last),
                          y_at(y.first), y_at(y.last)});
    fields.push_back({301, 241, c.xc1, c.xcm, c.yc1, c.ycn});
    EXPECT_EQ(fields_given(), fields);
    const rec::ConpackState after = rec::conpack();
    EXPECT_EQ(after.real(kXc1), c.xc1);
    EXPECT_EQ(after.real(kXcm), c.xcm);
    EXPECT_EQ(after.real(kYc1), c.yc1);
    EXPECT_EQ(after.real(kYcn), c.ycn);
  }
}

// A tile whose map overflows: its map grows and the tile's edges go in
// again; the later tiles keep the larger map.
TEST_F(BandFill, TileMapGrowsWhenFull) {
  rec::preset_pending_error("CPCLAM/AREDAM - AREA-MAP ARRAY OVERFLOW");
  fill(301, 241);
  const int grown = run.work.tile_area.size();
  const auto arinams = calls_of("ARINAM(");
  ASSERT_GE(arinams.size(), 36u);
  EXPECT_EQ(arinams[0], "ARINAM(" + std::to_string(grown / 2) + ")");
  EXPECT_EQ(arinams[1], "ARINAM(" + std::to_string(grown) + ")");
  EXPECT_EQ(arinams.back(), "ARINAM(" + std::to_string(grown) + ")");
  EXPECT_EQ(calls_of("ARSCAM").size(), 35u);
}

}  // namespace
}  // namespace kestrel
