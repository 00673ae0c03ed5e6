// Whole runs of the built program: the files of its command line, the card
// feed from "Input_Cards", the echo and the termination line on the listing,
// and the exit status.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "io/ends.h"
#include "run/termination.h"
#include "records/record_writer.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using kestrel::testing::slurp;
using kestrel::testing::spit;
using kestrel::testing::TempDir;

// The built program under the build directory given by KESTREL_BINARY_DIR; the fixture skips every
// test when nothing is there.
const fs::path kProgram = fs::path(KESTREL_BINARY_DIR) / "kestrel";

// status stays -1 when fork or waitpid fails; out and err hold what the program wrote to standard
// output and standard error.
struct RunResult {
  int status = -1;
  std::string out, err;
};

// Runs the program in the working directory with argument 0 "kestrel" and
// `args`, without a shell; standard input is empty.
RunResult run_kestrel(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"kestrel"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> ptrs;
  for (auto& a : argv) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);

  // Flushing every stream before fork keeps text still buffered in this process from being written
  // a second time by the child.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    // The files are made in the fixture's fresh working directory and removed once read, so after
    // a run only the program's own files remain.
    const int out = ::open("run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("run.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Exit 120 tells that the child could not set up its streams; 121 that execv failed.
    if (in < 0 || out < 0 || err < 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(kProgram.c_str(), ptrs.data());
    ::_exit(121);
  }
  RunResult r;
  int st = 0;
  if (pid > 0 && ::waitpid(pid, &st, 0) == pid)
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = slurp("run.out");
  r.err = slurp("run.err");
  fs::remove("run.out");
  fs::remove("run.err");
  return r;
}

// Cards are 80 columns: shorter text is padded with blanks, and longer text is cut to 80.
std::string padded80(std::string s) {
  s.resize(80, ' ');
  return s;
}

// One plot of contour lines with automatic levels: a blank card 1 (scale,
// levels and shape automatic), axis titles and ranges, a title.
std::string one_plot_deck() {
  // Right-justifies s in w columns; s must fit in w.
  auto field = [](std::string s, std::size_t w) {  // right-justified
    return std::string(w - s.size(), ' ') + s;
  };
  auto text = [](std::string s) { s.resize(20, ' '); return s; };
  // Card 2 is 20+10+10+20+10+10 = 80 columns, e.g. "STEP" padded to 20, then "       1.0" and "
  // 6.0", then the second title and its range.
  const std::string card2 = text("STEP") + field("1.0", 10) +
                            field("6.0", 10) + text("POSITION") +
                            field("1.0", 10) + field("5.0", 10);
  return padded80("") + "\n" + card2 + "\n" +
         padded80("WHOLE RUN OF THE COMMAND LINE") + "\n";
}

// Six records of one row of five values each: a smooth field.
void write_data(const std::string& path) {
  std::vector<NumericRecord> records;
  for (int step = 1; step <= 6; ++step) {
    RecordLabel label{.kind = "GRID", .step = step, .name = "TEMP",
                      .lx = 5, .ly = 1, .npack = 1};
    std::vector<double> row;
    // A smooth rise along both steps and columns: step 1, k 1 gives 1.5 + 0.75 = 2.25; step 6, k 5
    // gives 9 + 18.75 = 27.75.
    for (int k = 1; k <= 5; ++k) row.push_back(step * 1.5 + k * k * 0.75);
    records.emplace_back(label, row);
  }
  write_record_file(path, records);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class CommandLineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kProgram)) GTEST_SKIP() << "no program at " << kProgram;
  }
  // Built before each test, it enters a fresh directory where the relative paths below resolve; it
  // is removed after the test.
  TempDir dir;
};

TEST_F(CommandLineRun, DataCardsAndListingByPlace) {
  write_data("data");
  spit("cards", one_plot_deck());
  spit("listing", "EARLIER RUN\n");
  // Three plain arguments are taken by place as data, input and output, as the echo line shows.
  const RunResult r = run_kestrel({"data", "cards", "listing"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string listing = slurp("listing");
  EXPECT_TRUE(listing.starts_with(
      "EARLIER RUN\n ** kestrel(data,input=cards,output=listing) **\n"))
      << listing;
  EXPECT_TRUE(contains(listing, termination_line("KESTREL", 0) + "\n"))
      << listing;
  // With a listing named, the termination line goes there and not to standard output.
  EXPECT_FALSE(contains(r.out, "END  KESTREL")) << r.out;
  EXPECT_TRUE(fs::exists("aaasput"));
  EXPECT_FALSE(fs::exists("Ftn_Unit_5"));
}

TEST_F(CommandLineRun, CardsFromTheSharedCardFile) {
  write_data("data");
  // Text after "*EOR" belongs to the next program, so the run must leave just that card, padded to
  // 80, in Input_Cards.
  spit("Input_Cards", one_plot_deck() + "*EOR\nNEXT PROGRAM'S CARD\n");
  const RunResult r = run_kestrel({"data"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("0** kestrel(data)\n")) << r.out;
  EXPECT_TRUE(contains(r.out, termination_line("KESTREL", 0))) << r.out;
  EXPECT_EQ(slurp("Input_Cards"), padded80("NEXT PROGRAM'S CARD") + "\n");
  EXPECT_TRUE(fs::exists("Ftn_Unit_5"));
}

TEST_F(CommandLineRun, EmptyDeckEndsWithAnError) {
  write_data("data");
  spit("cards", "");
  const RunResult r = run_kestrel({"data", "input=cards", "output=listing"});
  // By the encoding in run_kestrel, 134 is 128 + 6: the program was killed by signal 6.
  EXPECT_EQ(r.status, 134);
  EXPECT_TRUE(contains(slurp("listing"), termination_line("KESTREL", -1)))
      << slurp("listing");
  EXPECT_FALSE(r.err.empty());
}

TEST_F(CommandLineRun, CommandLineErrorEndsBeforeAnyGraphics) {
  const RunResult r = run_kestrel({"a", "b", "c", "d"});
  EXPECT_EQ(r.status, 134);
  // Four files are one too many; the run stops with JCLPNT's line alone on standard output, before
  // any graphics file or named file is made.
  EXPECT_EQ(r.out, termination_line("JCLPNT", -2) + "\n");
  EXPECT_FALSE(fs::exists("gmeta"));
  EXPECT_FALSE(fs::exists("a"));
}

TEST_F(CommandLineRun, DataFileThatCannotBeOpened) {
  const RunResult r = run_kestrel({"no/such/dir/data", "input=cards"});
  EXPECT_EQ(r.status, 134);
  EXPECT_TRUE(contains(r.err, "no/such/dir/data")) << r.err;
}

}  // namespace
}  // namespace kestrel
