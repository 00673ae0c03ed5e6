// The progress line of long work, seen as a user sees it: standard error on
// a pseudo-terminal shows one line redrawn in place, erased at the end;
// standard error on a file gets nothing, and the outputs are the same. The
// programs run with their monotonic clock made fast (fast_clock_shim.c), so
// that work of a few milliseconds lasts past the line's delay on any
// machine.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "output/scoped_env.h"
#include "records/record_writer.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "system/output_checks.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::run_command;
using testing::slurp;

const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";
const std::string kPages = KESTREL_BINARY_DIR "/kestrel-pages";
const std::string kRec = KESTREL_BINARY_DIR "/kestrel-rec";
const std::string kExamples = KESTREL_SOURCE_DIR "/examples";

// The clock a hundred times as fast: the half second before the first
// drawing lasts 5 ms, and a redraw may come every millisecond.
class FastClock {
 public:
  FastClock() : preload_("LD_PRELOAD", KESTREL_CLOCK_SHIM), speed_("KESTREL_CLOCK_SPEED", "100") {}

 private:
  testing::ScopedEnv preload_;
  testing::ScopedEnv speed_;
};

// Runs `program` (argument 0 `name`) in the working directory with standard error on a new
// pseudo-terminal of 80 columns, standard output on /dev/null; returns the
// exit status and sets `screen` to every byte written to the terminal.
int run_on_terminal(const std::string& program, const std::string& name,
                    const std::vector<std::string>& args, std::string& screen) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) return -1;
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  ::ioctl(slave, TIOCSWINSZ, &size);
  std::vector<std::string> argv{name};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> ptrs;
  for (auto& a : argv) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(slave, 2);
    ::close(master);
    ::execv(program.c_str(), ptrs.data());
    ::_exit(121);
  }
  ::close(slave);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      screen.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO: the program and its terminal are gone
    }
  }
  ::close(master);
  int st = 0;
  if (pid < 0 || ::waitpid(pid, &st, 0) != pid) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// What a terminal shows of the bytes: each line drawn, in order, and the
// line left at the end.
struct Terminal {
  std::vector<std::string> drawn;
  std::string line;
  std::size_t cursor = 0;
  bool moved_down = false;
  bool foreign_escape = false;

  explicit Terminal(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (bytes.compare(i, 3, "\x1b[K") == 0) {
        line.resize(std::min(line.size(), cursor));
        if (!line.empty()) drawn.push_back(line);
        i += 2;
      } else if (c == '\x1b') {
        foreign_escape = true;
      } else if (c == '\r') {
        cursor = 0;
      } else if (c == '\n') {
        moved_down = true;
      } else {
        if (cursor >= line.size()) line.resize(cursor + 1, ' ');
        line[cursor++] = c;
      }
    }
  }
};

// The stage `what` of the lines drawn: each line "WHAT: DONE/TOTAL UNIT
// (P%)" of it, its counts never going back, none past the total (that of
// its first line when `total` is 0). Returns the number of its lines.
int checked_stage(const Terminal& t, const std::string& what, int total, const std::string& unit) {
  const std::regex form(what + R"(: (\d+)/(\d+) )" + unit + R"( \((\d+)%\))");
  int lines = 0, last = -1;
  for (const std::string& l : t.drawn) {
    if (l.rfind(what + ": ", 0) != 0) continue;
    std::smatch m;
    EXPECT_TRUE(std::regex_match(l, m, form)) << l;
    if (m.empty()) continue;
    const int done = std::stoi(m[1]);
    if (total == 0) total = std::stoi(m[2]);
    EXPECT_EQ(std::stoi(m[2]), total) << l;
    EXPECT_EQ(std::stoi(m[3]), done * 100 / total) << l;
    EXPECT_GE(done, last) << l;
    EXPECT_LE(done, total) << l;
    last = done;
    ++lines;
  }
  return lines;
}

void expect_line_erased_at_the_end(const Terminal& t) {
  EXPECT_FALSE(t.drawn.empty());
  EXPECT_EQ(t.line, "") << "left on the terminal";
  EXPECT_EQ(t.cursor, 0u);
  EXPECT_FALSE(t.moved_down);
  EXPECT_FALSE(t.foreign_escape);
  for (const std::string& l : t.drawn) EXPECT_LT(l.size(), 80u) << l;
}

std::string output_of_count(const std::string& file) {
  std::string out;
  run_command(kPages + " count " + file, out);
  return out.substr(0, out.find('\n'));
}

class TerminalProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    ASSERT_TRUE(fs::exists(KESTREL_CLOCK_SHIM)) << KESTREL_CLOCK_SHIM;
  }
  testing::TempDir dir;
};

// ---- kestrel-pages merge ---------------------------------------------------------

struct MergeCase {
  const char* format;  // NCAROUTPUT of the frames' run
  const char* extension;
  bool writes_pdf;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.extension; }

class ProgressOfMerge : public TerminalProgress, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(ProgressOfMerge, ManyFramesShowTheLineOnATerminalAndNothingInAFile) {
  const MergeCase& c = GetParam();
  std::string out;
  ASSERT_EQ(
      run_command(kRec + " pack --kind GRID --name WAVE " + kExamples + "/data/wave.txt wave.rec",
                  out),
      0)
      << out;
  ASSERT_EQ(
      run_command(std::string(c.format[0] ? "NCAROUTPUT=" : "env -u NCAROUTPUT ") + c.format + " " +
                      kProgram + " wave.rec " + kExamples + "/cards/lines.cards listing",
                  out),
      0)
      << out;
  const std::string frame = fs::exists("aaasput.pdf") ? "aaasput.pdf" : "aaasput";
  constexpr int kFrames = 300;
  std::vector<std::string> args{"merge", std::string("terminal.") + c.extension};
  for (int i = 1; i <= kFrames; ++i) {
    const std::string name = "frame" + std::to_string(i) + "." + c.extension;
    fs::copy_file(frame, name);
    args.push_back(name);
  }
  const FastClock fast;

  std::string screen;
  ASSERT_EQ(run_on_terminal(kPages, "kestrel-pages", args, screen), 0) << screen;
  const Terminal t(screen);
  expect_line_erased_at_the_end(t);
  EXPECT_GT(checked_stage(t, "checking", kFrames, "files"), 0) << screen;
  EXPECT_GT(checked_stage(t, "merging", kFrames, "files"), 0) << screen;
  // Nothing but the stages; a PDF is written last, by its share.
  for (const std::string& l : t.drawn) {
    if (c.writes_pdf && l.rfind("writing: ", 0) == 0) {
      EXPECT_TRUE(std::regex_match(l, std::regex(R"(writing: \d+%)"))) << l;
    } else {
      EXPECT_TRUE(l.rfind("checking: ", 0) == 0 || l.rfind("merging: ", 0) == 0) << l;
    }
  }

  // Standard error on a file: nothing at all, and the same file merged.
  args[1] = std::string("file.") + c.extension;
  const testing::ProgramRun run = testing::run_program(kPages, "kestrel-pages", args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(slurp(args[1]), slurp(std::string("terminal.") + c.extension));
  EXPECT_EQ(output_of_count(std::string("terminal.") + c.extension), std::to_string(kFrames));
}

INSTANTIATE_TEST_SUITE_P(Formats, ProgressOfMerge,
                         ::testing::Values(MergeCase{"", "ncgm", false},
                                           MergeCase{"PS", "ps", false},
                                           MergeCase{"PDF", "pdf", true}),
                         [](const auto& info) { return std::string(info.param.extension); });

// ---- a large section drawn ----------------------------------------------------

// Writes a smooth field of `nt` records of `lx` points to "data.rec", and a
// deck that shades it in bands and draws its lines over them to "cards".
void write_large_shaded_plot(int nt, int lx) {
  std::FILE* out = std::fopen("data.rec", "wb");
  ASSERT_NE(out, nullptr);
  std::vector<double> row(static_cast<std::size_t>(lx));
  for (int j = 1; j <= nt; ++j) {
    for (int i = 1; i <= lx; ++i)
      row[static_cast<std::size_t>(i - 1)] =
          600.0 * std::sin(6.28318 * 3 * j / nt) * std::cos(6.28318 * 2 * i / lx);
    const RecordLabel label{
        .kind = "GRID", .step = j, .name = "TEST", .lx = lx, .ly = 1, .npack = 0};
    write_record(out, label, row);
  }
  std::fclose(out);
  char c1[96], c2[96];
  std::snprintf(c1, sizeof c1, "%-10s%10.3f%10.3f%10.3f%10.3f%10.3f %2d%2d%5d%5d%1d%2d%2d", "CARD1",
                1.0, -900.0, 900.0, 100.0, 0.5, 0, 0, 0, 0, 2, 0, 0);
  std::snprintf(c2, sizeof c2, "%-20s%10.1f%10.1f%-20s%10.1f%10.1f", "RECORD", 1.0, double(nt),
                "POINT", 1.0, double(lx));
  testing::spit("cards", std::string(c1) + "\n" + c2 + "\nLARGE SECTION\n" +
                             "          1   7  100  106  112  118  124  130  136\n" +
                             "              -750.0    -500.0    -250.0       0.0" +
                             "     250.0     500.0     750.0\n");
}

TEST_F(TerminalProgress, ALargeSectionShowsItsTilesOnATerminalAndNothingInAFile) {
  write_large_shaded_plot(400, 300);
  const testing::ScopedEnv ps("NCAROUTPUT", "PS");
  const FastClock fast;
  const std::vector<std::string> args{"../data.rec", "../cards", "listing"};

  fs::create_directory("terminal");
  fs::current_path("terminal");
  std::string screen;
  const int status = run_on_terminal(kProgram, "kestrel", args, screen);
  fs::current_path("..");
  ASSERT_EQ(status, 0) << screen;
  const Terminal t(screen);
  expect_line_erased_at_the_end(t);
  EXPECT_GT(checked_stage(t, "filling bands", 0, "tiles"), 0) << screen;
  EXPECT_GT(checked_stage(t, "drawing lines", 0, "tiles"), 0) << screen;
  for (const std::string& l : t.drawn)
    EXPECT_TRUE(l.rfind("filling bands: ", 0) == 0 || l.rfind("drawing lines: ", 0) == 0) << l;

  // Standard error on a file: the same listing and pages, and nothing else.
  fs::create_directory("file");
  fs::current_path("file");
  const testing::ProgramRun run = testing::run_program(kProgram, "kestrel", args);
  fs::current_path("..");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(slurp("file/listing"), slurp("terminal/listing"));
  EXPECT_EQ(slurp("file/aaasput"), slurp("terminal/aaasput"));
  EXPECT_NE(slurp("file/aaasput").find("%%Page:"), std::string::npos);
}

}  // namespace
}  // namespace kestrel
