#include "driver/bfcrdf.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "support/recording.h"

namespace kestrel {
namespace {

namespace rec = ncarg::recording;

// The colour table the workstation is left with: background (index 0) and
// foreground (index 1), white on black or black on white, and solid fill.
TEST(Bfcrdf, BackgroundAndForeground) {
  using Table = std::map<int, std::array<float, 3>>;
  const Table black_on_white = {{0, {1, 1, 1}}, {1, {0, 0, 0}}};
  const Table white_on_black = {{0, {0, 0, 0}}, {1, {1, 1, 1}}};
  struct Case {
    int k;
    Table colours;
  };
  const Case cases[] = {{0, black_on_white}, {1, white_on_black}, {-7, white_on_black}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    rec::reset();
    bfcrdf(c.k);
    EXPECT_EQ(rec::colour_table(), c.colours);
    EXPECT_EQ(rec::fill_area_style(), 1);
  }
}

}  // namespace
}  // namespace kestrel
