// The lines and labels of a plot: a small section drawn whole, a large one
// with its labels placed over the whole section and its lines traced tile
// by tile, every tile masked by the one map of label boxes.
#include "driver/line_tiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/active_run.h"
#include "driver/band_fill.h"
#include "driver/drawing_support.h"
#include "driver/run.h"
#include "support/recording.h"

namespace kestrel {
namespace {

using testing_support::calls_of;
using testing_support::in_order;
namespace rec = ncarg::recording;


class LineTiles : public ::testing::Test {
 protected:
  void draw(int nt, int lx) {
    rec::reset();
    f.assign(static_cast<std::size_t>(nt) * static_cast<std::size_t>(lx), 1.f);
    s = Section{f.data(), nt, lx};
    run.work.size_for(nt, lx);
    draw_lines_and_labels(run.work, s);
  }
  kestrel::Run run;
  const ActiveRun active{run};
  std::vector<float> f;
  Section s;
};

// Up to 65536 points: the lines and labels as they were always drawn.
TEST_F(LineTiles, SmallSectionDrawnWhole) {
  draw(256, 256);
  EXPECT_TRUE(in_order(rec::calls(), {"CPLBAM", "ARPRAM", "CPCLDM", "CPLBDR"}));
  EXPECT_TRUE(calls_of("CPRECT").empty());
  EXPECT_TRUE(calls_of("CPSETR").empty());
  EXPECT_EQ(calls_of("CPCLDM").size(), 1u);
}

// 301 x 241 points: the label boxes of the whole section into the map and
// the labels drawn, then each of the 5 x 4 tiles (sharing their boundary
// points, none overlapping) traced with the same map, and the whole
// section CONPACK's field again at the end.
TEST_F(LineTiles, LargeSectionTracedTileByTile) {
  draw(301, 241);
  const std::vector<Span> columns = tile_spans(301, kTileCells, 0);
  const std::vector<Span> rows = tile_spans(241, kTileCells, 0);
  std::vector<std::string> order = {"CPLBAM", "ARPRAM", "CPLBDR"};
  for (const Span& y : rows)
    for (const Span& x : columns) {
      order.push_back("CPRECT(301," + std::to_string(x.last - x.first + 1) + "," +
                      std::to_string(y.last - y.first + 1) + ",");
      order.push_back("CPCLDM");
    }
  order.push_back("CPRECT(301,301,241,");
  EXPECT_TRUE(in_order(rec::calls(), order));
  EXPECT_EQ(calls_of("CPLBAM").size(), 1u);
  EXPECT_EQ(calls_of("CPLBDR").size(), 1u);
  EXPECT_EQ(calls_of("CPCLDM").size(), 20u);
  EXPECT_EQ(calls_of("CPRECT").size(), 21u);
  EXPECT_EQ(calls_of("ARINAM").size(), 0u);  // the map set up by the caller is kept
  EXPECT_TRUE(std::string_view(rec::calls().back()).starts_with("CPRECT(301,301,241,"));
}

}  // namespace
}  // namespace kestrel
