// The lines and labels of a plot: a small section drawn whole, a large one
// with its labels placed over the whole section and its lines traced tile
// by tile, each tile masked by a map of the label boxes near it.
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
  void draw(int nt, int lx, bool unreadable_label_list = false) {
    rec::reset();
    rec::simulate_unreadable_label_list(unreadable_label_list);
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

// 301 x 241 points: the labels placed and drawn over the whole section and
// their boxes kept; then each of the 5 x 4 tiles (sharing their boundary
// points, none overlapping) made CONPACK's field, given a fresh map of the
// boxes near it and traced through that map; the whole section CONPACK's
// field again at the end.
TEST_F(LineTiles, LargeSectionTracedTileByTile) {
  draw(301, 241);
  const std::vector<Span> columns = tile_spans(301, kLineTileCells, 0);
  const std::vector<Span> rows = tile_spans(241, kLineTileCells, 0);
  std::vector<std::string> order = {"CPLBDR", "LABEL BOXES("};
  for (const Span& y : rows)
    for (const Span& x : columns) {
      order.push_back("CPRECT(301," + std::to_string(x.last - x.first + 1) + "," +
                      std::to_string(y.last - y.first + 1) + ",");
      for (const char* call : {"ARINAM(", "LABEL BOXES NEAR FIELD(", "ARPRAM(", "CPCLDM"})
        order.push_back(call);
    }
  order.push_back("CPRECT(301,301,241,");
  EXPECT_TRUE(in_order(rec::calls(), order));
  EXPECT_EQ(calls_of("CPLBAM").size(), 0u);  // no map of every box
  EXPECT_EQ(calls_of("CPLBDR").size(), 1u);
  EXPECT_EQ(calls_of("CPCLDM").size(), 20u);
  EXPECT_EQ(calls_of("ARINAM").size(), 20u);
  EXPECT_EQ(calls_of("LABEL BOXES NEAR FIELD").size(), 20u);
  EXPECT_EQ(calls_of("CPRECT").size(), 21u);
  EXPECT_TRUE(std::string_view(rec::calls().back()).starts_with("CPRECT(301,301,241,"));
}

// A library whose label list cannot be read: every tile is masked by the
// one map of every box, which CPLBAM makes from the labels placed.
TEST_F(LineTiles, UnreadableLabelListMasksWithOneMap) {
  draw(301, 241, /*unreadable_label_list=*/true);
  EXPECT_TRUE(in_order(rec::calls(), {"CPLBDR", "LABEL BOXES(", "CPLBAM", "ARPRAM", "CPRECT(301,",
                                      "CPCLDM"}));
  EXPECT_EQ(calls_of("LABEL BOXES NEAR FIELD").size(), 0u);
  EXPECT_EQ(calls_of("ARINAM").size(), 0u);  // the caller's map is the one
  EXPECT_EQ(calls_of("CPCLDM").size(), 20u);
}

}  // namespace
}  // namespace kestrel
