// The fills and legends against the real NCAR Graphics library: every fill
// code 0 to 420 once, and legends of each kind, drawn to PostScript without
// a library error, and rendered by Ghostscript into a picture that shows
// colour and pattern.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/active_run.h"
#include "graphics/ncarg.h"
#include "shading/dfclrs.h"
#include "deck/cards.h"
#include "shading/kst_legend.h"
#include "shading/pattern.h"
#include "support/child_process.h"
#include "support/keep_picture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGrid = 21;  // 21 x 21 cells hold the 421 codes

bool is_colour_code(int code) {
  return (code >= 100 && code <= 199) || (code >= 350 && code <= 419);
}

// Fill one cell of the grid as the area scan would: band 1 of the contour
// group, whose code is the cell's.
void fill_cell(kestrel::Run& run, int code) {
  const float size = 1.0f / kGrid;
  const float x0 = static_cast<float>(code % kGrid) * size;
  const float y0 = 1.0f - static_cast<float>(code / kGrid + 1) * size;
  const float m = 0.1f * size;  // a margin between cells
  float x[5] = {x0 + m, x0 + size - m, x0 + size - m, x0 + m, x0 + m};
  float y[5] = {y0 + m, y0 + m, y0 + size - m, y0 + size - m, y0 + m};
  int ncra = 5, nids = 1, iarea = 1, igrp = 3;
  kestrel::Fillcb& fillcb = run.fillcb;
  fillcb.npats = 1;
  fillcb.ipat[0] = code;
  if (is_colour_code(code)) kestrel::dfclrs(-1, fillcb.ipat);
  kestrel::pattern(fillcb, run.fillco, x, y, &ncra, &iarea, &igrp, &nids);
}

// The levels the legend reads back from CONPACK.
void contour_levels(const std::vector<float>& levels) {
  ncarg::cpseti("NCL - NUMBER OF CONTOUR LEVELS", static_cast<int>(levels.size()));
  for (size_t i = 0; i < levels.size(); ++i) {
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", static_cast<int>(i + 1));
    ncarg::cpsetr("CLV - CONTOUR LEVEL VALUES", levels[i]);
  }
}

// LABELBAR fills the boxes through lbfill, over the active run's records.
void legend(kestrel::Run& run, const std::vector<int>& codes, int aspflg) {
  kestrel::Fillcb& fillcb = run.fillcb;
  fillcb = kestrel::Fillcb{};
  fillcb.npats = static_cast<int>(codes.size());
  bool lcolor = false, lpatrn = false;
  for (size_t k = 0; k < codes.size(); ++k) {
    fillcb.ipat[k] = codes[k];
    (codes[k] >= 100 && codes[k] <= 199 ? lcolor : lpatrn) = true;
  }
  if (lcolor) kestrel::dfclrs(-fillcb.npats, fillcb.ipat);
  kestrel::kst_legend(fillcb, run.pat, run.fillco, aspflg, lcolor, lpatrn);
}

// Everything that talks to GKS, in a child process: GKS opens once per
// process. Library messages go to standard output, kept in "messages".
// Workstation type 26 writes PostScript, type 1 an NCAR metafile.
[[noreturn]] void draw_everything(int wstype) {
  std::fflush(stdout);
  if (std::freopen("messages", "w", stdout) == nullptr) _exit(3);
  ncarg::gopks(6, 0);
  ncarg::ngsetc("ME", "gmeta");
  ncarg::gopwk(1, 48, wstype);
  ncarg::gacwk(1);
  kestrel::Run run;
  const kestrel::ActiveRun active(run);
  // Frame 1: every fill code once.
  ncarg::set(0.f, 1.f, 0.f, 1.f, 0.f, 1.f, 0.f, 1.f, 1);
  for (int code = 0; code <= 420; ++code) fill_cell(run, code);
  ncarg::frame();
  // Frame 2: a mixed horizontal legend and an all-colour upright one.
  ncarg::set(0.1f, 0.7f, 0.3f, 0.9f, 0.f, 1.f, 0.f, 1.f, 1);
  contour_levels({0.5f, -2.25f, 1000.f, 0.001f, 0.0005f, 12345.f, 0.f});
  legend(run, {136, 250, 350, 120, 5, 290, 28, 160}, 0);
  legend(run, {100, 112, 124, 140, 150, 170, 199}, 1);
  ncarg::frame();
  // Frame 3: an all-pattern horizontal legend of three bands.
  ncarg::set(0.1f, 0.9f, 0.3f, 0.9f, 0.f, 1.f, 0.f, 1.f, 1);
  legend(run, {22, 5, 340}, 0);
  ncarg::frame();
  ncarg::clsgks();
  std::fflush(stdout);
  _exit(0);
}

// Pixels of a binary PPM that are not white, and those that are strongly
// coloured (one channel far from the others).
struct PixelCount {
  long non_white = 0;
  long coloured = 0;
  long total = 0;
};

// The next header number of a PPM, past blanks and "#" comment lines.
int header_number(std::istream& in) {
  in >> std::ws;
  while (in.peek() == '#') {
    std::string comment;
    std::getline(in, comment);
    in >> std::ws;
  }
  int v = 0;
  in >> v;
  return v;
}

PixelCount count_pixels(const fs::path& ppm) {
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  in >> magic;
  const int w = header_number(in), h = header_number(in);
  const int maxval = header_number(in);
  in.get();
  PixelCount c;
  if (magic != "P6" || maxval != 255) return c;
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<long>(rgb.size()));
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
    ++c.total;
    if (r < 250 || g < 250 || b < 250) ++c.non_white;
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo > 100) ++c.coloured;
  }
  return c;
}

int run(const std::string& command) { return std::system(command.c_str()); }

// Draw in a child process and check it ended well and the library reported
// nothing.
void draw_in_child(const kestrel::testing::TempDir& dir, int wstype) {
  const int status =
      kestrel::testing::exit_status_in_child([&] { draw_everything(wstype); });
  ASSERT_NE(status, -2) << "the drawing process could not be started";
  ASSERT_NE(status, -1) << "the drawing process died";
  EXPECT_EQ(status, 0);
  const std::string messages = kestrel::testing::slurp(dir.path() / "messages");
  EXPECT_EQ(messages.find("ERROR"), std::string::npos) << messages;
  EXPECT_EQ(messages.find("WARNING"), std::string::npos) << messages;
  ASSERT_TRUE(fs::exists(dir.path() / "gmeta"));
}

TEST(ShadingWithTheLibrary, DrawsEveryFillCodeAndEachKindOfLegend) {
  kestrel::testing::TempDir dir;
  draw_in_child(dir, 26);
  if (HasFatalFailure()) return;

  const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -r60 ";
  ASSERT_EQ(run(gs + "-sDEVICE=png16m -sOutputFile=page%d.png gmeta"), 0);
  ASSERT_EQ(run(gs + "-sDEVICE=ppmraw -sOutputFile=page%d.ppm gmeta"), 0);
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const fs::path png = dir.path() / ("page" + std::to_string(page) + ".png");
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 0u);
    const PixelCount c =
        count_pixels(dir.path() / ("page" + std::to_string(page) + ".ppm"));
    ASSERT_GT(c.total, 0);
    EXPECT_GT(c.non_white, c.total / 1000) << "the page is blank";
    if (page <= 2) {
      EXPECT_GT(c.coloured, 0) << "no colour on the page";
    }
  }
  EXPECT_FALSE(fs::exists(dir.path() / "page4.png"));

  for (int page = 1; page <= 3; ++page) {
    const std::string name = "page" + std::to_string(page) + ".png";
    kestrel::testing::keep_picture(dir.path() / name, "shading-" + name);
  }
}

TEST(ShadingWithTheLibrary, WritesAMetafileThatNcarsToolsRead) {
  kestrel::testing::TempDir dir;
  draw_in_child(dir, 1);
  if (HasFatalFailure()) return;
  ASSERT_EQ(run("med -e 'r gmeta' -e '1,$p' > frames.txt 2>&1"), 0);
  const std::string frames = kestrel::testing::slurp(dir.path() / "frames.txt");
  EXPECT_NE(frames.find("frame: 3,"), std::string::npos) << frames;
  EXPECT_EQ(frames.find("frame: 4,"), std::string::npos) << frames;
  ASSERT_EQ(run("ctrans -d ps.color gmeta > out.ps 2> ctrans.err"), 0)
      << kestrel::testing::slurp(dir.path() / "ctrans.err");
  ASSERT_EQ(run("gs -q -dSAFER -dBATCH -dNOPAUSE -r60 -sDEVICE=ppmraw "
                "-sOutputFile=page%d.ppm out.ps"),
            0);
  const PixelCount c = count_pixels(dir.path() / "page1.ppm");
  ASSERT_GT(c.total, 0);
  EXPECT_GT(c.non_white, c.total / 100) << "the fill codes are missing";
  EXPECT_GT(c.coloured, 0) << "no colour in the metafile";
  if (const char* keep = std::getenv("KESTREL_KEEP_PICTURES"))
    run("gs -q -dSAFER -dBATCH -dNOPAUSE -r60 -sDEVICE=png16m "
        "-sOutputFile=" + std::string(keep) + "/shading-metafile-%d.png out.ps");
}

}  // namespace
