// The workstation against the real NCAR Graphics: pstart opens "gmeta" as
// a metafile that NCAR's med and ctrans read, or as PostScript that
// Ghostscript renders; putmeta merges real output of several runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/ncarg.h"
#include "io/ends.h"
#include "run/workstation.h"
#include "output/putmeta.h"
#include "output/scoped_env.h"
#include "support/temp_dir.h"
#include "system/output_checks.h"

extern "C" void line_(float* x1, float* y1, float* x2, float* y2);

namespace {

using namespace kestrel::testing;

void line(float x1, float y1, float x2, float y2) { line_(&x1, &y1, &x2, &y2); }

// One run of the graphics: `frames` pictures of a few lines and a text, in
// a process of its own. The child's exit status.
int draw_run(int frames) {
  return in_child([frames] {
    kestrel::pstart(kestrel::output_kind_from_environment());
    for (int f = 1; f <= frames; ++f) {
      ncarg::set(0.1f, 0.9f, 0.1f, 0.9f, 0.f, 1.f, 0.f, 1.f, 1);
      line(0.f, 0.f, 1.f, 1.f);
      line(0.f, 1.f, 1.f, 0.f);
      line(0.f, 0.5f, static_cast<float>(f) / 4.f, 0.5f);
      ncarg::pwritx(0.5f, 0.9f, "FRAME " + std::to_string(f), 2, 0, 0);
      ncarg::frame();
    }
    ncarg::clsgks();
  });
}

TEST(GraphicsSmoke, MetafileIsReadByMedAndCtrans) {
  TempDir dir;
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  ASSERT_EQ(draw_run(2), 0);
  ASSERT_TRUE(std::filesystem::exists("gmeta"));
  EXPECT_EQ(std::filesystem::file_size("gmeta") % 1440, 0u);
  std::string listing;
  EXPECT_EQ(med_frames("gmeta", &listing), 2) << listing;
  const std::vector<std::string> boxes = ctrans_page_boxes("gmeta");
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(all_drawn(boxes));
}

TEST(GraphicsSmoke, PostScriptIsRenderedByGhostscript) {
  TempDir dir;
  ScopedEnv env("NCAROUTPUT", "PS");
  ASSERT_EQ(draw_run(2), 0);
  const std::string ps = slurp("gmeta");
  ASSERT_EQ(ps.substr(0, 4), "%!PS");
  EXPECT_EQ(gs_pages("gmeta", "page"), 2);
  const std::vector<std::string> boxes = gs_bounding_boxes("gmeta");
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(all_drawn(boxes));
}

TEST(GraphicsSmoke, MergedMetafilesHoldEveryFrame) {
  TempDir dir;
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  const int frames[] = {2, 1, 3};
  int total = 0;
  for (int n : frames) {
    ASSERT_EQ(draw_run(n), 0);
    ASSERT_EQ(kestrel::merge_output(kestrel::output_kind_from_environment()), 0);
    total += n;
    std::string listing;
    EXPECT_EQ(med_frames("aaasput", &listing), total) << listing;
    const std::vector<std::string> boxes = ctrans_page_boxes("aaasput");
    EXPECT_EQ(boxes.size(), static_cast<std::size_t>(total));
    EXPECT_TRUE(all_drawn(boxes));
  }
}

TEST(GraphicsSmoke, MergedPostScriptNumbersEveryPage) {
  TempDir dir;
  ScopedEnv env("NCAROUTPUT", "PS");
  const int pages[] = {2, 1, 3};
  int total = 0;
  for (int n : pages) {
    ASSERT_EQ(draw_run(n), 0);
    ASSERT_EQ(kestrel::merge_output(kestrel::output_kind_from_environment()), 0);
    total += n;
    const std::string ps = slurp("aaasput");
    std::vector<std::string> expected;
    for (int p = 1; p <= total; ++p)
      expected.push_back("%%Page: " + std::to_string(p) + " " +
                         std::to_string(p));
    EXPECT_EQ(lines_beginning(ps, "%%Page:"), expected);
    EXPECT_EQ(lines_beginning(ps, "%%Pages: ").back(),
              "%%Pages: " + std::to_string(total));
    EXPECT_TRUE(ps.ends_with("%%EOF\n"));
    EXPECT_EQ(gs_pages("aaasput", "merged" + std::to_string(total)), total);
    const std::vector<std::string> boxes = gs_bounding_boxes("aaasput");
    EXPECT_EQ(boxes.size(), static_cast<std::size_t>(total));
    EXPECT_TRUE(all_drawn(boxes));
  }
}

TEST(GraphicsSmoke, AWorkstationThatCannotBeOpenedAbortsTheRun) {
  TempDir dir;
  // "gmeta" cannot be created as a file: the run ends as a failed write
  // before the workstation is opened.
  std::filesystem::create_directory("gmeta");
  const int status = in_child([] {
    try {
      kestrel::pstart(kestrel::output_kind_from_environment());
    } catch (const kestrel::RunEnd& end) {
      std::fflush(nullptr);
      ::_exit(end.exit_status);
    }
  });
  EXPECT_EQ(status, 255);
}

}  // namespace
