// Whole runs of the program in a working directory of their own: the end
// of an empty deck, and decks of plots whose pages accumulate in "aaasput"
// over several runs, read back by NCAR's med and ctrans and by Ghostscript.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "output/scoped_env.h"
#include "records/record_writer.h"
#include "support/smooth_data.h"
#include "support/temp_dir.h"
#include "system/output_checks.h"

namespace {

using namespace kestrel::testing;

const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";

// `text` right-justified in columns first..last (1-based) of an 80-column
// card.
void put(std::string& card, int first, int last, const std::string& text) {
  const std::size_t w = static_cast<std::size_t>(last - first + 1);
  const std::string field = std::string(w, ' ') + text;
  card.replace(static_cast<std::size_t>(first - 1), w,
               field.substr(field.size() - w));
}

// One plot: card 1 "(10X,5E10.0,1X,2I2,2I5,I1,2I2)" with SCALE 1 and the
// plot kind, card 2 "(20A1,2E10.0,20A1,2E10.0)", card 3 "(80A1)".
std::string plot_cards(int kplot, int number) {
  std::string card1(80, ' '), card2(80, ' ');
  card1.replace(0, 5, "CARD1");
  put(card1, 11, 20, "1.");
  put(card1, 76, 76, std::to_string(kplot));
  card2.replace(0, 4, "STEP");
  put(card2, 21, 30, "1.");
  put(card2, 31, 40, "12.");
  card2.replace(40, 5, "POINT");
  put(card2, 61, 70, "1.");
  put(card2, 71, 80, "10.");
  const std::string card3 = "SECTION NUMBER " + std::to_string(number);
  return card1 + "\n" + card2 + "\n" + card3 + "\n";
}

// Runs the program on "data.rec", "cards" and "listing"; its exit status.
int run_program(const std::string& deck) {
  spit("cards", deck);
  std::string out;
  return run_command(kProgram + " data.rec cards listing", out);
}

// The kind of plot the decks draw: contour lines.
constexpr int kPlotKind = 0;

std::string three_plots() {
  return plot_cards(kPlotKind, 1) + plot_cards(kPlotKind, 2) +
         plot_cards(kPlotKind, 3);
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // Until the program's main routine exists there is nothing to run.
    if (!std::filesystem::exists(KESTREL_SOURCE_DIR "/src/driver/main.cpp"))
      GTEST_SKIP() << "the program is not built yet";
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    write_smooth_data("data.rec");
  }
  TempDir dir;
};

TEST_F(Lifecycle, EmptyDeckAbortsWithoutMerge) {
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  EXPECT_EQ(run_program(""), 134);
  EXPECT_TRUE(std::filesystem::exists("gmeta"));
  EXPECT_FALSE(std::filesystem::exists("aaasput"));
  const std::string listing = slurp("listing");
  EXPECT_EQ(listing.find("BEGIN PLOT NUMBER"), std::string::npos);
  EXPECT_NE(listing.find("0********  END  KESTREL " + std::string(72, '*') +
                         "      -1"),
            std::string::npos)
      << listing;
  EXPECT_EQ(slurp("fort.44"), "NO\n");
}

TEST_F(Lifecycle, MetafileRunsAccumulateEveryFrame) {
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(run_program(three_plots()), 0) << slurp("listing");
    std::string listing;
    EXPECT_EQ(med_frames("gmeta", &listing), 3) << listing;
    EXPECT_EQ(med_frames("aaasput", &listing), 3 * run) << listing;
    const std::vector<std::string> boxes = ctrans_page_boxes("aaasput");
    EXPECT_EQ(boxes.size(), static_cast<std::size_t>(3 * run));
    EXPECT_TRUE(all_drawn(boxes));
  }
  const std::string listing = slurp("listing");
  EXPECT_NE(listing.find("     BEGIN PLOT NUMBER    3"), std::string::npos);
  EXPECT_NE(listing.find("0--------  END  KESTREL " + std::string(72, '-') +
                         "       0"),
            std::string::npos)
      << listing;
  EXPECT_FALSE(std::filesystem::exists("fort.44"));
}

TEST_F(Lifecycle, PostScriptRunsAccumulateNumberedPages) {
  ScopedEnv env("NCAROUTPUT", "PS");
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(run_program(three_plots()), 0) << slurp("listing");
    const int total = 3 * run;
    const std::string ps = slurp("aaasput");
    std::vector<std::string> expected;
    for (int p = 1; p <= total; ++p)
      expected.push_back("%%Page: " + std::to_string(p) + " " +
                         std::to_string(p));
    EXPECT_EQ(lines_beginning(ps, "%%Page:"), expected);
    EXPECT_TRUE(ps.ends_with("%%Pages: " + std::to_string(total) +
                             "\n%%EOF\n"));
    EXPECT_EQ(gs_pages("aaasput", "run" + std::to_string(run)), total);
    const std::vector<std::string> boxes = gs_bounding_boxes("aaasput");
    EXPECT_EQ(boxes.size(), static_cast<std::size_t>(total));
    EXPECT_TRUE(all_drawn(boxes));
  }
}

// The pages of a PDF rendered by Ghostscript at a low resolution, one PNG
// per page, in the order of the file.
std::vector<std::string> rendered_pages(const std::string& pdf, const std::string& prefix) {
  std::string out;
  EXPECT_EQ(run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray "
                        "-r24 -sOutputFile=" +
                            prefix + "-%04d.png " + pdf,
                        out),
            0)
      << out;
  std::vector<std::string> pages;
  for (int p = 1;; ++p) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%04d.png", prefix.c_str(), p);
    if (!std::filesystem::exists(name)) break;
    pages.push_back(slurp(name));
  }
  return pages;
}

// A job of PDF runs of several sizes, whose pages fill the page tree's
// root of 32 kids and go on under a new root, is read whole by qpdf after every run,
// and its pages render as those of the same runs joined by libqpdf in one
// document.
TEST_F(Lifecycle, PdfRunsAccumulateThePagesTheyDrewInOrder) {
  ScopedEnv env("NCAROUTPUT", "PDF");
  std::vector<std::string> runs;
  int total = 0;
  for (int plots : {1, 33, 2}) {
    SCOPED_TRACE(plots);
    std::string deck;
    for (int p = 1; p <= plots; ++p)
      deck += plot_cards(kPlotKind, runs.size() * 100 + static_cast<std::size_t>(p));
    ASSERT_EQ(run_program(deck), 0) << slurp("listing");
    total += plots;
    runs.push_back("run" + std::to_string(runs.size()) + ".pdf");
    std::filesystem::copy_file("gmeta.pdf", runs.back());
    std::string out;
    EXPECT_EQ(run_command("qpdf --check aaasput.pdf", out), 0) << out;
    EXPECT_EQ(run_command("qpdf --show-npages aaasput.pdf", out), 0);
    EXPECT_EQ(out, std::to_string(total) + "\n");
  }
  std::string files, out;
  for (const std::string& r : runs) files += " " + r;
  ASSERT_EQ(run_command(KESTREL_BINARY_DIR "/kestrel-pages merge joined.pdf" + files, out), 0)
      << out;
  const std::vector<std::string> merged = rendered_pages("aaasput.pdf", "merged");
  EXPECT_EQ(merged.size(), static_cast<std::size_t>(total));
  EXPECT_TRUE(merged == rendered_pages("joined.pdf", "joined"));
}

}  // namespace
