// The tiled band fill against the real library: a noisy section, and one of
// many waves whose tiles are flattened, each filled from one area map and
// tile by tile, drawn on two PostScript pages and rendered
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

constexpr int kNt = 300, kLx = 200;
constexpr double kPi = 3.14159265358979;
// The viewport: the grid's columns and rows fill it.
constexpr float kLeft = 0.1f, kRight = 0.9f, kBottom = 0.3f, kTop = 0.7f;
constexpr float kLimits[] = {-600, -400, -200, 0, 200, 400, 600};

// A noisy field, filled by square tiles, and one of many waves whose band
// edges cross the rows so often that its tiles are flattened.
struct SeamCase {
  const char* name;
  int waves_x, waves_y;
  double noise;  // the most added, either way
};
constexpr SeamCase kSeamCases[] = {{"noisy", 3, 2, 45.0}, {"many waves", 10, 16, 0.0}};
const SeamCase* g_case = &kSeamCases[0];

// Waves with a reproducible noise.
std::vector<float> section(const SeamCase& c) {
  std::vector<float> f(static_cast<std::size_t>(kNt) * kLx);
  unsigned state = 12345;
  for (int i = 0; i < kLx; ++i)
    for (int j = 0; j < kNt; ++j) {
      state = state * 1103515245u + 12345u;
      const double noise =
          (static_cast<double>((state >> 8) % 1000) / 1000.0 * 2.0 - 1.0) * c.noise;
      f[static_cast<std::size_t>(j + i * kNt)] = static_cast<float>(
          600.0 * std::sin(2 * kPi * c.waves_x * j / kNt) * std::cos(2 * kPi * c.waves_y * i / kLx) +
          noise);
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
  for (int k = 0; k < 8; ++k) run.fillcb.ipat[static_cast<std::size_t>(k)] = 100 + 9 * k;
  for (int k = 0; k < 7; ++k) run.fillcb.clev[static_cast<std::size_t>(k)] = kLimits[k];
  dfclrs(-run.fillcb.npats, run.fillcb.ipat);
  std::vector<float> f = section(*g_case);
  const Section s{f.data(), kNt, kLx};
  for (const bool tiled : {false, true}) {
    ncarg::set(kLeft, kRight, kBottom, kTop, 1.f, kNt, 1.f, kLx, 1);
    ncarg::cpsetr("SPV", 1.0e38f);
    contdf(run.pppp, run.fillcb);
    run.work.size_for(kNt, kLx);
    if (tiled)
      fill_by_tiles(run.work, s, fill_tiling(s, kLimits));
    else
      fill_from_one_map(run.work, s);
    ncarg::frame();
  }
  ncarg::clsgks();
  std::fflush(stdout);
  _exit(0);
}

void same_bands_without_seams(const SeamCase& c) {
  SCOPED_TRACE(c.name);
  g_case = &c;
  std::vector<float> f = section(c);
  const TileShape shape = fill_tile_shape(Section{f.data(), kNt, kLx}, kLimits);
  const Tiling tiles = fill_tiling(Section{f.data(), kNt, kLx}, kLimits);
  if (c.noise == 0.0) {
    ASSERT_LT(shape.rows, kFillTileCells);  // the flattened tiles are what is tried
  } else {
    ASSERT_EQ(shape, TileShape{});
  }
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
  // longer run of differences than in any column or row elsewhere, and for
  // the noisy field no more differences than in the worst. A hairline, or a
  // band edge drawn twice along a seam, would differ in a run the length of
  // the seam; a band edge crossing it, in a few pixels. The edges of the
  // many waves cross each seam a hundred times, so there only the runs
  // are held to the rest.
  struct Differences {
    int count = 0, run = 0;
  };
  auto along = [&](bool column, int at) {
    Differences d;
    int run = 0;
    const int from = column ? grid.y0 : grid.x0, to = column ? grid.y1 : grid.x1;
    for (int p = from; p <= to; ++p) {
      const bool differ = column ? differs(at, p) : differs(p, at);
      d.count += differ;
      run = differ ? run + 1 : 0;
      d.run = std::max(d.run, run);
    }
    return d;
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
  auto is_in = [](const std::vector<int>& v, int p) {
    return std::find(v.begin(), v.end(), p) != v.end();
  };
  auto check_seams = [&](bool column, const std::vector<int>& seams, int from, int to) {
    Differences worst;
    for (int p = from; p <= to; ++p)
      if (!is_in(seams, p)) {
        const Differences d = along(column, p);
        worst.count = std::max(worst.count, d.count);
        worst.run = std::max(worst.run, d.run);
      }
    ASSERT_LT(worst.count, (column ? grid.y1 - grid.y0 : grid.x1 - grid.x0) / 2);
    for (const int p : seams)
      if (p > from && p < to) {
        const Differences d = along(column, p);
        EXPECT_LE(d.run, worst.run) << (column ? "column " : "row ") << p;
        if (c.noise != 0.0) {
          EXPECT_LE(d.count, worst.count) << (column ? "column " : "row ") << p;
        }
      }
  };
  check_seams(true, seam_pixels(tiles.columns, kNt, filled.x0, filled.x1), grid.x0, grid.x1);
  check_seams(false, seam_pixels(tiles.rows, kLx, filled.y1, filled.y0), grid.y0, grid.y1);
}

TEST(BandFillWithTheLibrary, TilesDrawTheSameBandsWithoutSeams) {
  for (const SeamCase& c : kSeamCases) same_bands_without_seams(c);
}

}  // namespace
}  // namespace kestrel
