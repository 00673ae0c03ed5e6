// Whole runs of the program under faults of its environment: a merge cut
// short by a file-size limit, a kill or a full disk; pipes for its inputs;
// closed or failing standard streams; one file under two names; runs
// started together in one directory. "aaasput" must only ever hold whole
// runs, valid for Ghostscript, med and ctrans; inputs are never written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "output/scoped_env.h"
#include "records/record_writer.h"
#include "support/card_text.h"
#include "support/smooth_data.h"
#include "support/temp_dir.h"
#include "system/output_checks.h"

namespace {

using namespace kestrel::testing;

const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";
const std::string kShim = KESTREL_FAULT_SHIM;

// The pages in "aaasput" as its readers see them: Ghostscript for
// PostScript, med and ctrans (which must agree) for a metafile; -1 when a
// reader fails or the two disagree.
int readable_pages(bool postscript) {
  if (postscript) {
    const std::vector<std::string> boxes = gs_bounding_boxes("aaasput");
    return all_drawn(boxes) ? static_cast<int>(boxes.size()) : -1;
  }
  const int frames = med_frames("aaasput");
  const std::vector<std::string> boxes = ctrans_page_boxes("aaasput");
  if (!all_drawn(boxes) || static_cast<int>(boxes.size()) != frames) return -1;
  return frames;
}

class EnvironmentFaults : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    write_smooth_data("data.rec");
    spit("cards", line_plot_deck(2));
  }
  bool postscript() const { return GetParam(); }
  // A run of the program on "data.rec" and "cards", behind `prefix`
  // (environment settings, a shell's limits); its exit status.
  int run(const std::string& prefix = "", std::string* out = nullptr) {
    std::string o;
    const int status = run_command(
        prefix + " " + kProgram + " data.rec cards listing", out ? *out : o);
    return status;
  }
  // "aaasput" with one good run in it; its content.
  std::string first_run() {
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(readable_pages(postscript()), 2);
    return slurp("aaasput");
  }
  TempDir dir;
  ScopedEnv env{"NCAROUTPUT",
                GetParam() ? std::optional<std::string>("PS") : std::nullopt};
};

// A file-size limit cuts the run's writes at sampled bytes past the old
// end of "aaasput": the run fails with 255 and "aaasput" is the old file,
// byte for byte; a later run adds its pages. (A limit that already cuts
// "gmeta" ends the run before the merge: the library stops it, or the
// merge finds "gmeta" incomplete.)
TEST_P(EnvironmentFaults, FileSizeLimitLeavesTheOldPages) {
  const std::string old = first_run();
  const std::size_t gmeta = std::filesystem::file_size("gmeta");
  for (std::size_t past : {std::size_t{1}, std::size_t{1000}, gmeta / 4 + 3,
                           gmeta / 2 + 333, gmeta - 3000}) {
    const std::size_t limit = old.size() + past;
    SCOPED_TRACE(limit);
    std::string out;
    EXPECT_EQ(run("trap '' XFSZ; prlimit --fsize=" + std::to_string(limit) +
                      ":" + std::to_string(limit),
                  &out),
              255);
    EXPECT_NE(out.find("Could not write 'aaasput' file"), std::string::npos)
        << out;
    EXPECT_EQ(slurp("aaasput"), old);
    EXPECT_FALSE(std::filesystem::exists("aaasput.journal"));
  }
  std::string out;
  EXPECT_NE(run("trap '' XFSZ; prlimit --fsize=" +
                    std::to_string(gmeta / 2) + ":" + std::to_string(gmeta / 2),
                &out),
            0);
  EXPECT_EQ(slurp("aaasput"), old);
  EXPECT_EQ(readable_pages(postscript()), 2);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(readable_pages(postscript()), 4);
}

// Killed at sampled bytes of its merge, a run leaves its journal; the next
// run restores the old pages and adds its own, so the file never holds a
// part of a run.
TEST_P(EnvironmentFaults, KillDuringTheMergeNeverLeavesAPartialRun) {
  first_run();
  const std::size_t gmeta = std::filesystem::file_size("gmeta");
  int pages = 2;
  for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{1439},
                         gmeta / 3, gmeta / 2 + 7, gmeta - 1500}) {
    SCOPED_TRACE(at);
    EXPECT_EQ(run("LD_PRELOAD=" + kShim + " KESTREL_FAULT=kill "
                  "KESTREL_FAULT_AT=" + std::to_string(at)),
              128 + 9);  // the shell's status for a child killed by SIGKILL
    EXPECT_EQ(run(), 0);
    pages += 2;
    EXPECT_EQ(readable_pages(postscript()), pages);
    EXPECT_FALSE(std::filesystem::exists("aaasput.journal"));
  }
}

// A disk that fills during the merge: 255 with the file named, "aaasput"
// as it was.
TEST_P(EnvironmentFaults, FullDiskDuringTheMergeLeavesTheOldPages) {
  const std::string old = first_run();
  const std::size_t gmeta = std::filesystem::file_size("gmeta");
  for (std::size_t at : {std::size_t{0}, std::size_t{2000}, gmeta - 2000}) {
    SCOPED_TRACE(at);
    std::string out;
    EXPECT_EQ(run("LD_PRELOAD=" + kShim + " KESTREL_FAULT=full "
                  "KESTREL_FAULT_AT=" + std::to_string(at),
                  &out),
              255);
    EXPECT_NE(out.find("Could not write 'aaasput' file"), std::string::npos)
        << out;
    EXPECT_EQ(slurp("aaasput"), old);
  }
}

// Every write of the listing fails on /dev/full: reported, exit 255,
// nothing merged. A "gmeta" on a device is refused by the merge.
TEST_P(EnvironmentFaults, FailingWritesOfTheListingAndGmetaMergeNothing) {
  const std::string old = first_run();
  std::string out;
  EXPECT_EQ(run_command(kProgram + " data.rec cards >/dev/full", out), 255);
  EXPECT_NE(out.find("Could not write 'standard output' file"),
            std::string::npos)
      << out;
  EXPECT_EQ(run_command(kProgram + " data.rec cards output=/dev/full", out),
            255);
  EXPECT_NE(out.find("Could not write '/dev/full' file"), std::string::npos)
      << out;
  EXPECT_EQ(slurp("aaasput"), old);

  // A run never writes its drawing through a link: one to a device is
  // refused before anything is drawn.
  std::filesystem::remove("gmeta");
  std::filesystem::create_symlink("/dev/full", "gmeta");
  EXPECT_EQ(run("", &out), 255) << out;
  EXPECT_NE(out.find("'gmeta' is a symbolic link"), std::string::npos) << out;
  EXPECT_EQ(slurp("aaasput"), old);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnvironmentFaults, ::testing::Bool(),
                         [](const auto& info) {
                           return info.param ? "PostScript" : "Metafile";
                         });

class Inputs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    write_smooth_data("data.rec");
    spit("cards", line_plot_deck(1));
  }
  TempDir dir;
  ScopedEnv env{"NCAROUTPUT", "PS"};
};

// Inputs opened for reading only: a pipe reaches its end.
TEST_F(Inputs, PipesForTheDeckAndTheDataEndNormally) {
  ASSERT_EQ(::mkfifo("deck.fifo", 0600), 0);
  const std::string commands[] = {
      kProgram + " data.rec <(cat cards) listing",
      kProgram + " /dev/stdin cards listing <data.rec",
      "cat data.rec | " + kProgram + " /dev/stdin cards listing",
      "cat cards >deck.fifo & " + kProgram + " data.rec deck.fifo listing",
  };
  int pages = 0;
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    std::string out;
    EXPECT_EQ(run_command("timeout 60 bash -c '" + command + "'", out), 0)
        << out;
    EXPECT_EQ(gs_bounding_boxes("aaasput").size(),
              static_cast<std::size_t>(++pages));
  }
}

// With standard output closed, the data file is not taken for the listing.
TEST_F(Inputs, ClosedStandardStreamsLeaveTheDataFileAlone) {
  const std::string data = slurp("data.rec");
  const std::string cards = slurp("cards");
  std::string out;
  EXPECT_EQ(run_command(kProgram + " data.rec cards >&- <&-", out), 0) << out;
  EXPECT_EQ(run_command(kProgram + " data.rec cards listing >&- 2>&-", out), 0);
  EXPECT_EQ(slurp("data.rec"), data);
  EXPECT_EQ(slurp("cards"), cards);
  EXPECT_EQ(gs_bounding_boxes("aaasput").size(), 2u);
}

// One file under two names is a command-line error, before anything is
// written to either.
TEST_F(Inputs, OneFileUnderTwoNamesIsRefused) {
  spit("gmeta", "old graphics");
  const struct {
    std::string args;
    std::string code;
  } cases[] = {{"data.rec cards ./cards", "      -4"},
               {"data.rec cards output=./data.rec", "      -4"},
               {"./cards cards listing", "      -4"},
               {"data.rec cards gmeta", "      -8"},
               {"data.rec cards", "      -8"},  // standard output on "aaasput"
               {"aaasput cards listing", "      -8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    spit("aaasput", "old pages");
    const std::string data = slurp("data.rec"), cards = slurp("cards");
    std::string out;
    const std::string redirect =
        c.args == "data.rec cards" ? " >>aaasput" : "";
    EXPECT_EQ(run_command(kProgram + " " + c.args + redirect, out), 134);
    EXPECT_NE(out.find("are the same file"), std::string::npos) << out;
    EXPECT_EQ(slurp("data.rec"), data);
    EXPECT_EQ(slurp("cards"), cards);
    EXPECT_EQ(slurp("aaasput"), "old pages");
    EXPECT_EQ(slurp("gmeta"), "old graphics");
    if (std::filesystem::exists("listing")) {
      EXPECT_NE(slurp("listing").find("  END  JCLPNT"), std::string::npos);
    }
    std::filesystem::remove("listing");
  }
}

// Runs started together in one directory draw and merge one after the
// other: every page of every run is in "aaasput".
TEST_F(Inputs, TenRunsAtOnceKeepEveryPage) {
  std::string out;
  std::string command;
  for (int i = 0; i < 10; ++i)
    command += kProgram + " data.rec cards listing" + std::to_string(i) +
               " & ";
  command += "fail=0; for p in $(jobs -p); do wait $p || fail=1; done; "
             "exit $fail";
  EXPECT_EQ(run_command("bash -c '" + command + "'", out), 0) << out;
  const std::string ps = slurp("aaasput");
  EXPECT_EQ(lines_beginning(ps, "%%Page:").size(), 10u);
  EXPECT_TRUE(ps.ends_with("%%Pages: 10\n%%EOF\n"));
  EXPECT_EQ(gs_bounding_boxes("aaasput").size(), 10u);
}

}  // namespace
