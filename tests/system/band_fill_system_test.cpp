// The tiled band fill against the real library: a noisy section filled from
// one area map and tile by tile, drawn on two PostScript pages and rendered
// by Ghostscript with anti-aliasing on. The tiles must give the same
// picture: differences only as single pixels along band edges, where the
// order of the fills decides which band's colour a pixel takes, and no
// hairline along the seams between tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "deck/cards.h"
#include "driver/active_run.h"
#include "driver/band_fill.h"
#include "driver/level_settings.h"
#include "driver/run.h"
#include "graphics/ncarg.h"
#include "shading/dfclrs.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "system/picture.h"

namespace kestrel {
namespace {

constexpr int kNt = 300, kLx = 200;  // 5 x 4 tiles
constexpr double kPi = 3.14159265358979;
// The viewport: the grid's columns and rows fill it.
constexpr float kLeft = 0.1f, kRight = 0.9f, kBottom = 0.3f, kTop = 0.7f;

// Waves with a reproducible +-5 % of noise.
std::vector<float> noisy_section() {
  std::vector<float> f(static_cast<std::size_t>(kNt) * kLx);
  unsigned state = 12345;
  for (int i = 0; i < kLx; ++i)
    for (int j = 0; j < kNt; ++j) {
      state = state * 1103515245u + 12345u;
      const double noise = static_cast<double>((state >> 8) % 1000) / 1000.0 * 90.0 - 45.0;
      f[static_cast<std::size_t>(j + i * kNt)] = static_cast<float>(
          600.0 * std::sin(2 * kPi * 3 * j / kNt) * std::cos(2 * kPi * 2 * i / kLx) + noise);
    }
  return f;
}

[[noreturn]] void draw_both_ways() {
  if (std::freopen("messages", "w", stdout) == nullptr) _exit(3);
  ncarg::gopks(6, 0);
  ncarg::ngsetc("ME", "gmeta");
  ncarg::gopwk(1, 48, 20);  // PostScript, portrait
  ncarg::gacwk(1);
  Run run;
  const ActiveRun active(run);
  run.fillcb.npats = 8;
  const float limits[] = {-600, -400, -200, 0, 200, 400, 600};
  for (int k = 0; k < 8; ++k) run.fillcb.ipat[static_cast<std::size_t>(k)] = 100 + 9 * k;
  for (int k = 0; k < 7; ++k) run.fillcb.clev[static_cast<std::size_t>(k)] = limits[k];
  dfclrs(-run.fillcb.npats, run.fillcb.ipat);
  std::vector<float> f = noisy_section();
  const Section s{f.data(), kNt, kLx};
  for (const auto fill : {&fill_from_one_map, &fill_by_tiles}) {
    ncarg::set(kLeft, kRight, kBottom, kTop, 1.f, kNt, 1.f, kLx, 1);
    ncarg::cpsetr("SPV", 1.0e38f);
    contdf(run.pppp, run.fillcb);
    run.work.size_for(kNt, kLx);
    fill(run.work, s);
    ncarg::frame();
  }
  ncarg::clsgks();
  std::fflush(stdout);
  _exit(0);
}

TEST(BandFillWithTheLibrary, TilesDrawTheSameBandsWithoutSeams) {
  testing::TempDir dir;
  const int status = testing::exit_status_in_child([] { draw_both_ways(); });
  ASSERT_EQ(status, 0);
  const std::string messages = testing::slurp(dir.path() / "messages");
  EXPECT_EQ(messages.find("ERROR"), std::string::npos) << messages;
  const int dpi = 150;
  const std::string cmd = "cd '" + dir.path().string() +
                          "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -dGraphicsAlphaBits=4 -r" +
                          std::to_string(dpi) + " -sOutputFile=page%d.png gmeta";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const testing::Picture one = testing::read_png((dir.path() / "page1.png").string());
  const testing::Picture tiled = testing::read_png((dir.path() / "page2.png").string());
  ASSERT_GT(one.width, 0);
  ASSERT_EQ(one.width, tiled.width);
  ASSERT_EQ(one.height, tiled.height);

  // The grid's box on the page: nothing else is drawn.
  const testing::Box filled = testing::bounding_box(one, testing::non_white);
  const testing::Box grid{filled.x0 + 1, filled.y0 + 1, filled.x1 - 1, filled.y1 - 1};
  ASSERT_GT(grid.x1 - grid.x0, 200);
  auto differs = [&](int x, int y) {
    const testing::Rgb a = one.at(x, y), b = tiled.at(x, y);
    return a.r != b.r || a.g != b.g || a.b != b.b;
  };
  long inside = 0, different = 0;
  for (int y = grid.y0; y <= grid.y1; ++y)
    for (int x = grid.x0; x <= grid.x1; ++x) {
      ++inside;
      different += differs(x, y);
    }
  ASSERT_GT(inside, 10000);
  // Band-edge pixels of a noisy field: a few in a hundred at this size.
  EXPECT_LT(static_cast<double>(different), 0.05 * static_cast<double>(inside));

  // Along each seam, the pixel columns and rows where a tile's fill ends
  // (grid indices last - 1 and last of each span but the final one): no
  // more differences than in the worst column or row elsewhere. A hairline
  // along a seam would differ in nearly all its pixels; the band edges of
  // a noisy field cross any column or row in a few in ten.
  auto column_differences = [&](int x) {
    int n = 0;
    for (int y = grid.y0; y <= grid.y1; ++y) n += differs(x, y);
    return n;
  };
  auto row_differences = [&](int y) {
    int n = 0;
    for (int x = grid.x0; x <= grid.x1; ++x) n += differs(x, y);
    return n;
  };
  auto seam_pixels = [](const std::vector<Span>& spans, int n, int from, int to) {
    std::vector<int> pixels;
    for (std::size_t k = 0; k + 1 < spans.size(); ++k)
      for (const int index : {spans[k].last - 1, spans[k].last}) {
        const int at = static_cast<int>(
            std::lround(from + (to - from) * (index - 1) / static_cast<double>(n - 1)));
        for (int p = at - 1; p <= at + 1; ++p) pixels.push_back(p);
      }
    return pixels;
  };
  const std::vector<int> seam_columns =
      seam_pixels(tile_spans(kNt, kFillTileCells), kNt, filled.x0, filled.x1);
  const std::vector<int> seam_rows =
      seam_pixels(tile_spans(kLx, kFillTileCells), kLx, filled.y1, filled.y0);
  auto is_in = [](const std::vector<int>& v, int p) {
    return std::find(v.begin(), v.end(), p) != v.end();
  };
  int worst_column = 0, worst_row = 0;
  for (int x = grid.x0; x <= grid.x1; ++x)
    if (!is_in(seam_columns, x)) worst_column = std::max(worst_column, column_differences(x));
  for (int y = grid.y0; y <= grid.y1; ++y)
    if (!is_in(seam_rows, y)) worst_row = std::max(worst_row, row_differences(y));
  const int rows = grid.y1 - grid.y0 + 1, columns = grid.x1 - grid.x0 + 1;
  ASSERT_LT(worst_column, rows / 2);
  ASSERT_LT(worst_row, columns / 2);
  for (const int x : seam_columns)
    if (x > grid.x0 && x < grid.x1) {
      EXPECT_LE(column_differences(x), worst_column) << "column " << x;
    }
  for (const int y : seam_rows)
    if (y > grid.y0 && y < grid.y1) {
      EXPECT_LE(row_differences(y), worst_row) << "row " << y;
    }
}

}  // namespace
}  // namespace kestrel
