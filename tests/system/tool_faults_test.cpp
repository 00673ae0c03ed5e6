// The tools and the program under faults of their environment: outputs
// named through links or as devices and pipes, merges of one file run at
// once, inputs that are pipes or devices, standard output full or closed,
// a file-size limit. Nothing may hang, die by a signal, report success for
// lost output, or replace what is not a regular file of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "system/output_checks.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrel::testing;

const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";
const std::string kPages = KESTREL_BINARY_DIR "/kestrel-pages";
const std::string kRec = KESTREL_BINARY_DIR "/kestrel-rec";
const std::string kExamples = KESTREL_SOURCE_DIR "/examples";

std::string deck(const std::vector<std::string>& names) {
  std::string cards;
  for (const std::string& n : names) cards += slurp(kExamples + "/cards/" + n + ".cards");
  return cards;
}

// Pages made once for every test: "one.ps", "three.ps", "one.ncgm",
// "three.ncgm", "three.pdf" (three different plots) and "wave.rec".
const fs::path& samples() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "kestrel-tool-samples-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return fs::path();
    const fs::path d = pattern;
    std::string out;
    run_command(kRec + " pack --kind GRID --name WAVE " + kExamples + "/data/wave.txt " +
                    (d / "wave.rec").string(),
                out);
    const std::vector<std::pair<std::string, std::string>> runs = {
        {"PS", deck({"lines"})},
        {"PS", deck({"lines", "colour-shaded", "annotation-only"})},
        {"META", deck({"lines"})},
        {"META", deck({"lines", "colour-shaded", "annotation-only"})},
        {"PDF", deck({"lines", "colour-shaded", "annotation-only"})}};
    const char* names[] = {"one.ps", "three.ps", "one.ncgm", "three.ncgm", "three.pdf"};
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const fs::path run = d / ("run" + std::to_string(k));
      fs::create_directories(run);
      spit(run / "cards", runs[k].second);
      const std::string env =
          runs[k].first == "META" ? "env -u NCAROUTPUT " : "NCAROUTPUT=" + runs[k].first + " ";
      run_command("cd " + run.string() + " && " + env + kProgram + " ../wave.rec cards listing",
                  out);
      const fs::path made = run / (runs[k].first == "PDF" ? "aaasput.pdf" : "aaasput");
      fs::copy_file(made, d / names[k]);
    }
    return d;
  }();
  return dir;
}

class ToolFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kPages)) << kPages;
    ASSERT_FALSE(samples().empty());
    for (const char* f : {"one.ps", "three.ps", "one.ncgm", "three.ncgm", "three.pdf", "wave.rec"})
      fs::copy_file(samples() / f, f);
  }
  TempDir dir;
};

std::string output_of(const std::string& command) {
  std::string out;
  run_command(command, out);
  return out;
}

int pages(const std::string& file) {
  std::string out;
  if (run_command(kPages + " count " + file, out) != 0) return -1;
  return std::stoi(out);
}

// Files a killed or failed write could leave behind, in `folder`.
std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find("partial") != std::string::npos)
      found.push_back(e.path().string());
  return found;
}

// ---- Outputs named through links, devices and pipes -----------------------

struct OutputCase {
  const char* what;
  std::string setup;    // shell commands that make OUT
  std::string command;  // kestrel-pages arguments, or a shell line with PAGES
  std::string file;     // where the pages must arrive ("" for none)
  int pages;            // how many
  std::function<void()> check;  // what must hold of OUT itself afterwards
};

bool is_link(const char* path) { return fs::is_symlink(fs::symlink_status(path)); }

const OutputCase kOutputs[] = {
    {"a link to a file elsewhere", "mkdir other && cp one.ps other/acc.ps && ln -s other/acc.ps out",
     "PAGES merge out out three.ps", "other/acc.ps", 4, [] { EXPECT_TRUE(is_link("out")); }},
    {"a chain of links", "mkdir other && ln -s ../three.ps other/acc && ln -s other/acc out",
     "PAGES extract three.ps 2 out", "three.ps", 1, [] {
       EXPECT_TRUE(is_link("out"));
       EXPECT_TRUE(is_link("other/acc"));
     }},
    {"a link to a file not made yet", "mkdir other && ln -s other/new.ps out",
     "PAGES merge out one.ps three.ps", "other/new.ps", 4, [] { EXPECT_TRUE(is_link("out")); }},
    {"a metafile through a link", "mkdir other && cp one.ncgm other/acc && ln -s other/acc out",
     "PAGES merge out out three.ncgm", "other/acc", 4, [] { EXPECT_TRUE(is_link("out")); }},
    {"a PDF through a link", "mkdir other && ln -s other/p.pdf out", "PAGES extract three.pdf 3 out",
     "other/p.pdf", 1, [] { EXPECT_TRUE(is_link("out")); }},
    {"a pipe with a reader", "mkfifo out", "cat out > got & PAGES extract three.ps 2 out; wait",
     "got", 1, [] { EXPECT_TRUE(fs::is_fifo("out")); }},
    {"standard output on a file", "", "PAGES extract three.ps 3 /dev/stdout > got", "got", 1, [] {}},
    {"standard output on a pipe", "", "PAGES merge /dev/stdout one.ps three.ps | cat > got", "got",
     4, [] {}},
    {"a device node", "mknod out c 1 3", "PAGES merge out one.ps three.ps", "", 0,
     [] { EXPECT_TRUE(fs::is_character_file("out")); }},
};

class PagesOutput : public ToolFaults, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(PagesOutput, ArrivesWhereTheNameLeadsAndTheNameStays) {
  const OutputCase& c = GetParam();
  std::string out;
  ASSERT_EQ(run_command(c.setup.empty() ? "true" : c.setup, out), 0) << out;
  std::string command = c.command;
  command.replace(command.find("PAGES"), 5, kPages);
  EXPECT_EQ(run_command("timeout 60 bash -c '" + command + "'", out), 0) << out;
  if (!c.file.empty()) {
    EXPECT_EQ(pages(c.file), c.pages);
  }
  c.check();
  EXPECT_EQ(leftovers("."), std::vector<std::string>{});
  if (fs::exists("other")) {
    EXPECT_EQ(leftovers("other"), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PagesOutput, ::testing::ValuesIn(kOutputs),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ToolFaults, OutputsThatCannotBeWrittenAreRefusedAndTouchNothing) {
  std::string out;
  ASSERT_EQ(run_command("mkdir folder && ln -s loop loop && chmod 640 three.ps", out), 0);
  struct Case {
    std::string args, message;
  };
  const Case cases[] = {
      {"merge folder one.ps three.ps", "kestrel-pages: folder: cannot be written: is a directory"},
      {"extract three.ps 1 loop", "kestrel-pages: loop: cannot be written: Too many levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(run_command(kPages + " " + c.args, out), 1);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
  EXPECT_TRUE(fs::is_directory("folder"));
  EXPECT_TRUE(fs::is_empty("folder"));
  // A file replaced by a merge keeps its permissions.
  ASSERT_EQ(run_command(kPages + " merge three.ps three.ps one.ps", out), 0) << out;
  EXPECT_EQ(fs::status("three.ps").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// ---- Merges of one file run at once ------------------------------------------

class ConcurrentMerges : public ToolFaults, public ::testing::WithParamInterface<const char*> {};

// Six shells each add "one" to "acc" four times: every page arrives, also
// through a link to the file.
TEST_P(ConcurrentMerges, SixAtOnceLoseNoPage) {
  const std::string one = std::string("one.") + GetParam();
  fs::copy_file(one, "acc");
  fs::create_directory("elsewhere");
  fs::create_symlink("../acc", "elsewhere/acc");
  std::string script;
  for (int w = 0; w < 6; ++w)
    script += "(for r in 1 2 3 4; do " + kPages + " merge " +
              (w % 2 ? "elsewhere/acc elsewhere/acc " : "acc acc ") + one +
              " || echo FAILED; done) & ";
  std::string out;
  EXPECT_EQ(run_command(script + "wait", out), 0);
  EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
  EXPECT_EQ(pages("acc"), 25);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("elsewhere/acc")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConcurrentMerges, ::testing::Values("ps", "ncgm"));

// ---- Merges killed midway ------------------------------------------------------

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The events at which the kill shim is told to kill: every change of the
// output's files other than a write, and the first and middle byte of
// writes spread over the whole output (a stream merge writes line by line).
std::vector<long long> kill_points(const std::string& log) {
  std::vector<long long> points, writes;
  std::ifstream in(log);
  long long first = 0, bytes = 0;
  std::string kind, file;
  while (in >> first >> kind >> bytes >> file) {
    if (kind.find("write") == std::string::npos) {
      points.push_back(first);
    } else {
      writes.push_back(first);
      if (bytes > 2) writes.push_back(first + bytes / 2);
    }
  }
  constexpr std::size_t kSampled = 24;
  for (std::size_t k = 0; k < kSampled && !writes.empty(); ++k)
    points.push_back(writes[k * (writes.size() - 1) / (kSampled - 1)]);
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

class KilledMerges : public ToolFaults, public ::testing::WithParamInterface<const char*> {};

// "merge OUT OUT three" killed at every step (and amid its writes) leaves OUT as it was and a
// temporary file beside it; the next merge into OUT removes that file and
// adds the pages, and the folder holds what it held before.
TEST_P(KilledMerges, TheNextMergeRemovesWhatAKilledOneLeft) {
  const std::string out = std::string("aaasput.") + GetParam();
  const std::string merge = kPages + " merge " + out + " " + out + " three." + GetParam();
  const auto start = [&] {
    fs::remove(out);
    fs::copy_file(std::string("three.") + GetParam(), out);
  };
  start();
  const std::set<std::string> before = names_in(".");
  std::string said;
  ASSERT_EQ(run_command("LD_PRELOAD=" KESTREL_KILL_SHIM " KESTREL_KILL_LOG=" +
                            (dir.path() / "log").string() + " " + merge,
                        said),
            0)
      << said;
  const std::vector<long long> points = kill_points((dir.path() / "log").string());
  fs::remove(dir.path() / "log");
  ASSERT_GT(points.size(), 3u);
  int left = 0;
  for (long long at : points) {
    SCOPED_TRACE("killed at event " + std::to_string(at));
    start();
    run_command("LD_PRELOAD=" KESTREL_KILL_SHIM " KESTREL_KILL_AT=" + std::to_string(at) + " " +
                    merge + "; echo status $?",
                said);
    EXPECT_NE(said.find("status 137"), std::string::npos) << said;
    EXPECT_EQ(pages(out), 3);
    left += static_cast<int>(leftovers(".").size());
    EXPECT_EQ(run_command(merge, said), 0) << said;
    EXPECT_EQ(pages(out), 6);
    EXPECT_EQ(names_in("."), before);
  }
  // The kills did leave temporary files for the merges to remove.
  EXPECT_GT(left, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KilledMerges, ::testing::Values("ps", "ncgm", "pdf"));

// A file beside OUT that looks like one of its temporary files.
struct LeftoverCase {
  const char* what;
  const char* name;
  std::function<void(const char*)> make;
  bool held;     // the test process holds its lock, as a merge still writing
  bool removed;  // whether the merge into "out.ps" removes it
};

void plain_file(const char* name) { spit(name, "%!PS cut short"); }

const LeftoverCase kLeftovers[] = {
    {"left by a killed merge", ".out.ps.partial-a1B2c3", plain_file, false, true},
    {"still being written", ".out.ps.partial-a1B2c3", plain_file, true, false},
    {"of another output", ".in.ps.partial-a1B2c3", plain_file, false, false},
    {"not a name mkstemp makes", ".out.ps.partial-a1B2", plain_file, false, false},
    {"a link", ".out.ps.partial-a1B2c3",
     [](const char* n) {
       plain_file("kept");
       fs::create_symlink("kept", n);
     },
     false, false},
    {"a folder", ".out.ps.partial-a1B2c3", [](const char* n) { fs::create_directory(n); }, false,
     false},
};

class Leftovers : public ToolFaults, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(Leftovers, OnlyAbandonedTemporaryFilesOfTheOutputAreRemoved) {
  const LeftoverCase& c = GetParam();
  SCOPED_TRACE(c.what);
  c.make(c.name);
  const int fd = ::open(c.name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (c.held) {
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  }
  std::string said;
  EXPECT_EQ(run_command(kPages + " merge out.ps one.ps three.ps", said), 0) << said;
  EXPECT_EQ(pages("out.ps"), 4);
  EXPECT_EQ(fs::exists(fs::symlink_status(c.name)), !c.removed);
  if (fs::is_symlink(fs::symlink_status(c.name))) {
    EXPECT_TRUE(fs::exists("kept"));
  }
  if (fd >= 0) ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Cases, Leftovers, ::testing::ValuesIn(kLeftovers),
                         [](const auto& info) { return std::to_string(info.index); });

// ---- split ----------------------------------------------------------------

// Each piece is the page of the same number: the same picture.
TEST_F(ToolFaults, SplitGivesEachPageInItsOrder) {
  std::string out;
  ASSERT_EQ(run_command(kPages + " split three.ps p", out), 0) << out;
  ASSERT_EQ(run_command(kPages + " split three.ncgm m", out), 0) << out;
  ASSERT_EQ(run_command(kPages + " split three.pdf d", out), 0) << out;
  EXPECT_EQ(out, "d.000001.pdf\nd.000002.pdf\nd.000003.pdf\n");
  const auto ps_boxes = gs_bounding_boxes("three.ps");
  const auto meta_boxes = ctrans_page_boxes("three.ncgm");
  ASSERT_EQ(ps_boxes.size(), 3u);
  ASSERT_EQ(meta_boxes.size(), 3u);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const std::string n = "00000" + std::to_string(k);
    EXPECT_EQ(gs_bounding_boxes("p." + n + ".ps"), std::vector<std::string>{ps_boxes[k - 1]});
    EXPECT_EQ(ctrans_page_boxes("m." + n + ".ncgm"), std::vector<std::string>{meta_boxes[k - 1]});
    EXPECT_EQ(pages("d." + n + ".pdf"), 1);
    EXPECT_EQ(slurp("d." + n + ".pdf"),
              output_of(kPages + " extract three.pdf " + std::to_string(k) + " /dev/stdout"));
  }
}

// ---- Inputs that are not regular files -----------------------------------------

// A pipe with no writer would hang the open; /dev/zero never ends.
TEST_F(ToolFaults, PipesAndDevicesAreRefusedAsInputs) {
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  const std::string cases[] = {
      kPages + " count fifo",
      kPages + " merge out.ps three.ps fifo",
      kPages + " extract /dev/zero 1 out.ps",
      kPages + " split fifo piece",
      kRec + " list fifo",
      kRec + " dump /dev/zero",
      kRec + " from-grib --along j=0 /dev/zero out.rec",
      kRec + " from-grib --along j=0 fifo out.rec",
      kRec + " from-netcdf fifo T out.rec",
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    std::string out;
    EXPECT_EQ(run_command("timeout 30 " + c, out), 1);
    EXPECT_NE(out.find("is not a regular file"), std::string::npos) << out;
  }
  EXPECT_EQ(leftovers("."), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists("out.ps"));
  EXPECT_FALSE(fs::exists("out.rec"));
}

// A "gmeta" that is a pipe (left by someone in the working folder) ends a
// PostScript run with 255 instead of hanging it.
TEST_F(ToolFaults, AGmetaPipeEndsThePostScriptRun) {
  ASSERT_EQ(::mkfifo("gmeta", 0600), 0);
  spit("cards", deck({"lines"}));
  std::string out;
  EXPECT_EQ(run_command("NCAROUTPUT=PS timeout 30 " + kProgram + " wave.rec cards listing", out),
            255)
      << out;
}

// ---- Standard output full or closed, a file-size limit ----------------------------

// Every command that writes standard output fails when it does not arrive.
const std::vector<std::string> kStdoutCommands = {
    kProgram + " --help",         kProgram + " --version",
    kRec + " --help",             kRec + " --version",
    kRec + " list wave.rec",      kRec + " dump wave.rec",
    kPages + " --help",           kPages + " --version",
    kPages + " count three.ps",   kPages + " split three.ps piece",
};

TEST_F(ToolFaults, AFullStandardOutputIsAFailure) {
  for (const std::string& c : kStdoutCommands) {
    SCOPED_TRACE(c);
    std::string out;
    EXPECT_EQ(run_command(c + " > /dev/full", out), c.rfind(kProgram + " ", 0) == 0 ? 255 : 1);
    EXPECT_NE(out.find("standard output"), std::string::npos) << out;
  }
}

// The status of `argv` run with standard output on a pipe whose reader has
// gone, and what it wrote on standard error.
int with_reader_gone(const std::vector<std::string>& argv, std::string& err) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  ::close(fds[0]);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    const int e = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(e, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(121);
  }
  ::close(fds[1]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  err = slurp("err.txt");
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

TEST_F(ToolFaults, AClosedPipeIsAFailedWriteNotASignal) {
  spit("cards", deck({"lines"}));
  struct Case {
    std::vector<std::string> argv;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{kRec, "dump", "wave.rec"}, 1, "standard output"},
      {{kPages, "count", "three.ps"}, 1, "standard output"},
      {{kPages, "extract", "three.ps", "2", "/dev/stdout"}, 1, "/dev/stdout: cannot be written"},
      {{kProgram, "wave.rec", "cards"}, 255, "Could not write 'standard output' file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv[1]);
    std::string err;
    EXPECT_EQ(with_reader_gone(c.argv, err), c.status) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// Past the limit a write fails with EFBIG: the tool says so, ends 1 and
// leaves OUT as it was; the program ends 255 or 134 with a message.
TEST_F(ToolFaults, AFileSizeLimitIsAFailedWriteNotASignal) {
  fs::copy_file("one.ps", "acc");
  const std::string old = slurp("acc");
  std::string out;
  EXPECT_EQ(run_command("prlimit --fsize=20000 " + kPages + " merge acc acc three.ps", out), 1);
  EXPECT_NE(out.find("acc: "), std::string::npos) << out;
  EXPECT_EQ(out.find("aaasput"), std::string::npos) << out;  // OUT is named
  EXPECT_EQ(slurp("acc"), old);
  EXPECT_EQ(leftovers("."), std::vector<std::string>{});

  spit("cards", deck({"lines", "colour-shaded"}));
  for (const char* kind : {"PS", "META"}) {
    for (int limit : {2000, 60000}) {
      SCOPED_TRACE(std::string(kind) + " " + std::to_string(limit));
      const int status = run_command("NCAROUTPUT=" + std::string(kind) + " prlimit --fsize=" +
                                         std::to_string(limit) + " " + kProgram +
                                         " wave.rec cards listing",
                                     out);
      EXPECT_TRUE(status == 255 || status == 134) << status << "\n" << out;
      EXPECT_FALSE(out.empty());
    }
  }
}

}  // namespace
