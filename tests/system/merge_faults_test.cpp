// Whole runs of the program whose merge is killed or runs out of disk, for
// every output kind, with the accumulated file shared by two working
// directories through symbolic links: the file only ever holds whole runs,
// exactly those that ended 0, and no file of the merge outlives the next
// run. Also the files an earlier run left, the reading of NCAROUTPUT and
// the modes of what the merge writes.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/card_text.h"
#include "support/smooth_data.h"
#include "support/temp_dir.h"
#include "system/output_checks.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrel::testing;

const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";
const std::string kShim = KESTREL_KILL_SHIM;

struct Kind {
  const char* ncaroutput;  // nullptr: unset
  const char* accumulated;  // the one file, or nullptr for frame files
  const char* frame_extension;
};

const Kind kKinds[] = {{nullptr, "aaasput", nullptr},
                       {"PS", "aaasput", nullptr},
                       {"PDF", "aaasput.pdf", nullptr},
                       {"PNG", nullptr, "png"},
                       {"SVG", nullptr, "svg"},
                       {"EPS", nullptr, "eps"}};

std::string kind_name(const Kind& k) {
  return k.ncaroutput ? k.ncaroutput : std::string("Metafile");
}

// The accumulated frame files "aaasput.NNNNNN.EXT" of a directory, sorted.
std::vector<std::string> frame_files(const fs::path& dir, const char* ext) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.starts_with("aaasput.") && n.ends_with(std::string(".") + ext))
      names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The pages of the accumulated output in `dir` as its readers count them
// (med, Ghostscript, qpdf; the frames numbered 1 to N with nothing left
// out, each a file of its format); -1 when a reader fails.
int pages_in(const Kind& k, const fs::path& dir) {
  std::string out;
  if (k.frame_extension) {
    const std::vector<std::string> frames = frame_files(dir, k.frame_extension);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "aaasput.%06zu.%s", i + 1,
                    k.frame_extension);
      const std::string head = slurp(dir / frames[i]).substr(0, 8);
      const bool format = head.starts_with("\x89PNG") ||
                          head.starts_with("<?xml") || head.starts_with("%!PS");
      if (frames[i] != expected || !format) return -1;
    }
    return static_cast<int>(frames.size());
  }
  const fs::path file = dir / k.accumulated;
  if (!fs::exists(file)) return 0;
  if (k.ncaroutput == nullptr) return med_frames(file);
  if (std::string(k.ncaroutput) == "PS") {
    const std::string ps = slurp(file);
    const std::size_t n = lines_beginning(ps, "%%Page:").size();
    return ps.ends_with("%%Pages: " + std::to_string(n) + "\n%%EOF\n")
               ? static_cast<int>(n)
               : -1;
  }
  if (run_command("qpdf --show-npages " + file.string(), out) != 0) return -1;
  return std::stoi(out);
}

// What a merge must not leave behind: journals and temporary files.
std::vector<std::string> leftovers(const std::vector<fs::path>& dirs) {
  std::vector<std::string> found;
  for (const fs::path& d : dirs)
    for (const auto& e : fs::directory_iterator(d)) {
      const std::string n = e.path().filename().string();
      if (n.find("journal") != std::string::npos ||
          n.find(".partial-") != std::string::npos)
        found.push_back((d / n).string());
    }
  return found;
}

// One event of a merge as the kill shim logs it.
struct Event {
  long long first;
  std::string kind;
  long long bytes;
  std::string file;
};

std::vector<Event> read_log(const fs::path& log) {
  std::vector<Event> events;
  std::istringstream in(slurp(log));
  Event e;
  while (in >> e.first >> e.kind >> e.bytes >> e.file) events.push_back(e);
  return events;
}

// Where to kill: before every change that is not a write, and at the
// first, second and last byte of the first and last write to each file,
// and halfway through the writes.
std::vector<long long> kill_points(const std::vector<Event>& events) {
  std::vector<long long> points;
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    const bool write = e.kind.find("write") != std::string::npos;
    if (!write) {
      points.push_back(e.first);
      continue;
    }
    bool last = true;
    for (std::size_t j = i + 1; j < events.size(); ++j)
      if (events[j].file == e.file && events[j].kind == e.kind) last = false;
    const bool first = std::find(seen.begin(), seen.end(), e.file) == seen.end();
    if (first) seen.push_back(e.file);
    if (first || last) {
      points.push_back(e.first);
      if (e.bytes > 1) points.push_back(e.first + 1);
      points.push_back(e.first + e.bytes - 1);
    }
    if (e.bytes > 2000) points.push_back(e.first + e.bytes / 2);
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

// Every kill point under the label "large" (KESTREL_LARGE_RUNS set); else
// six spread over them, the last (the final change before the merge takes
// effect) among them.
std::vector<long long> sampled(const std::vector<long long>& all) {
  constexpr std::size_t kSample = 6;
  if (std::getenv("KESTREL_LARGE_RUNS") || all.size() <= kSample) return all;
  std::vector<long long> some;
  for (std::size_t i = 0; i < kSample; ++i)
    some.push_back(all[(all.size() - 1) * i / (kSample - 1)]);
  return some;
}

class MergeFaultsBase : public ::testing::Test {
 protected:
  virtual const Kind& kind() const = 0;
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    write_smooth_data("data.rec");
    spit("cards", line_plot_deck(plot_pages()));
    for (const char* d : {"a", "b", "shared"}) fs::create_directory(d);
    if (kind().accumulated) {
      for (const char* d : {"a", "b"})
        fs::create_symlink(std::string("../shared/") + kind().accumulated,
                           fs::path(d) / kind().accumulated);
    }
  }
  int plot_pages() const { return kind().frame_extension ? 2 : 1; }
  // Where the accumulated output is read: the shared file, or the frames
  // of the one directory that runs draw in.
  fs::path store() const { return kind().accumulated ? "shared" : "a"; }
  // A run in directory `dir` behind `prefix`; its exit status.
  int run(const std::string& dir, const std::string& prefix = "",
          std::string* out = nullptr) {
    const std::string env = kind().ncaroutput
                                ? std::string("NCAROUTPUT=") + kind().ncaroutput
                                : std::string("env -u NCAROUTPUT");
    std::string o;
    return run_command("cd " + dir + " && " + env + " " + prefix + " " +
                           kProgram + " ../data.rec ../cards listing",
                       out ? *out : o);
  }
  // Runs in the folder a frame kind cannot share: both are "a" then.
  std::string other() const { return kind().accumulated ? "b" : "a"; }
  // Copies of the accumulated output, to go back to a known state.
  void save(const fs::path& to) {
    fs::remove_all(to);
    fs::create_directory(to);
    for (const auto& e : fs::directory_iterator(store()))
      if (e.path().filename().string().starts_with("aaasput"))
        fs::copy_file(e.path(), to / e.path().filename());
  }
  void restore(const fs::path& from) {
    for (const auto& e : fs::directory_iterator(store()))
      if (e.path().filename().string().starts_with("aaasput"))
        fs::remove(e.path());
    for (const auto& e : fs::directory_iterator(from))
      fs::copy_file(e.path(), store() / e.path().filename());
  }
  TempDir dir;

  // Kills a run, after `before` runs, at the points `choose` picks among
  // every change of its merge and sampled bytes of every file it writes:
  // the killed run adds nothing, the next run in the other directory puts
  // back what the killed one began and adds its own pages, and no journal
  // or temporary file is left. The number of kills.
  std::size_t kill_merges(
      int before,
      const std::function<std::vector<long long>(const std::vector<long long>&)>& choose) {
    for (int i = 0; i < before; ++i) EXPECT_EQ(run("a"), 0) << slurp("a/listing");
    EXPECT_EQ(pages_in(kind(), store()), before * plot_pages());
    save("state");
    EXPECT_EQ(run(other(),
                  "LD_PRELOAD=" + kShim + " KESTREL_KILL_LOG=" + (dir.path() / "events").string()),
              0);
    const std::vector<Event> events = read_log("events");
    EXPECT_FALSE(events.empty());
    if (events.empty()) return 0;
    const std::vector<long long> points = choose(kill_points(events));
    for (long long at : points) {
      restore("state");
      SCOPED_TRACE("killed at event " + std::to_string(at) + " of " +
                   std::to_string(events.back().first + events.back().bytes));
      EXPECT_EQ(run(other(), "LD_PRELOAD=" + kShim + " KESTREL_KILL_AT=" + std::to_string(at)),
                128 + 9);
      EXPECT_EQ(run("a"), 0) << slurp("a/listing");
      EXPECT_EQ(pages_in(kind(), store()), (before + 1) * plot_pages());
      EXPECT_EQ(leftovers({"a", "shared"}), std::vector<std::string>{});
    }
    // What the killed runs left of their page cuts in their own directory
    // goes with the next run there.
    EXPECT_EQ(run(other()), 0) << slurp(other() + "/listing");
    EXPECT_EQ(leftovers({"a", "b", "shared"}), std::vector<std::string>{});
    // The file the two directories share is still the one their links name.
    if (kind().accumulated) {
      for (const char* d : {"a", "b"})
        EXPECT_TRUE(fs::is_symlink(fs::path(d) / kind().accumulated)) << d;
    }
    return points.size();
  }
};

class MergeFaults : public MergeFaultsBase, public ::testing::WithParamInterface<Kind> {
 protected:
  const Kind& kind() const override { return GetParam(); }
};

// Killed at every change of its merge and at sampled bytes of every file
// it writes (six of them, unless the label "large" asks for all).
TEST_P(MergeFaults, AKillAnywhereInTheMergeLeavesOnlyWholeRuns) {
  EXPECT_GT(kill_merges(1, sampled), 0u);
}

// The accumulated PDF grows by updates written after its end: one killed at
// every step of its own, on a file that earlier updates have grown.
class PdfUpdateFaults : public MergeFaultsBase {
 protected:
  const Kind& kind() const override { return kKinds[2]; }
};

TEST_F(PdfUpdateFaults, AnUpdateKilledAtEveryStepLeavesOnlyWholeRuns) {
  EXPECT_GT(kill_merges(2, [](const std::vector<long long>& all) { return all; }), 5u);
}

// The accumulated output on a small disk (a 300 KiB tmpfs; 2 MiB for the
// frame kinds, whose runs draw there too) that the runs fill: every run either ends 0 with its pages added, or fails (255, or 134
// when the drawing itself no longer fits) with the output byte for byte as
// it was.
TEST_P(MergeFaults, AFullDiskNeverCostsAPage) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  fs::remove("shared");
  fs::create_directory("shared");
  const char* size = kind().frame_extension ? "size=2m" : "size=300k";
  if (::mount("tmpfs", "shared", "tmpfs", 0, size) != 0)
    GTEST_SKIP() << "no tmpfs here";
  struct Unmount {
    ~Unmount() { ::umount2((fs::current_path() / "shared").c_str(), MNT_DETACH); }
  } unmount;
  if (kind().frame_extension) {
    // Frames live in the working directory: the runs draw on the disk too.
    fs::remove_all("a");
    fs::create_directory_symlink("shared", "a");
  }
  int pages = 0, ended0 = 0, failed = 0;
  for (int i = 0; i < 40 && failed < 3; ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    save("state");
    std::string out;
    const int status = run(i % 2 ? other() : "a", "", &out);
    if (status == 0) {
      pages += plot_pages();
      ++ended0;
    } else {
      ++failed;
      EXPECT_TRUE(status == 255 || status == 134) << status << out;
      for (const auto& e : fs::directory_iterator("state"))
        EXPECT_EQ(slurp(store() / e.path().filename()), slurp(e.path()))
            << e.path().filename();
    }
    EXPECT_EQ(pages_in(kind(), store()), pages) << out;
  }
  EXPECT_GT(ended0, 0);
  EXPECT_GT(failed, 0) << "the disk never filled";
}

INSTANTIATE_TEST_SUITE_P(Kinds, MergeFaults, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return kind_name(info.param); });

// ---- Each run's drawing is its own ------------------------------------------

class RunFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    write_smooth_data("data.rec");
    spit("cards", line_plot_deck(1));
  }
  int run(const std::string& env, std::string& out, const std::string& in = ".") {
    return run_command("cd " + in + " && " + env + " " + kProgram +
                           " " + (dir.path() / "data.rec").string() + " " +
                           (dir.path() / "cards").string() + " listing",
                       out);
  }
  TempDir dir;
};

// The workstation and the merge read NCAROUTPUT alike: a value of 21 or
// more characters counts by its first 20, so "PDF", 17 blanks and more text
// draws a PDF and merges it as one; a metafile left in "gmeta" by an earlier
// run is neither merged nor taken for this run's drawing.
TEST_F(RunFiles, ALongNcaroutputIsReadAlikeByTheWorkstationAndTheMerge) {
  std::string out;
  ASSERT_EQ(run("env -u NCAROUTPUT", out), 0) << out;
  fs::remove("aaasput");  // "gmeta" stays
  ASSERT_EQ(run("NCAROUTPUT='PDF                 X'", out), 0) << out;
  EXPECT_EQ(run_command("qpdf --show-npages aaasput.pdf", out), 0);
  EXPECT_EQ(out, "1\n");
  EXPECT_FALSE(fs::exists("aaasput"));
}

// A file an earlier run left under the run's own file name that this run
// may neither remove nor write (here another user's file in a shared
// directory with the sticky bit, as /tmp) would be taken for the run's
// drawing: the run ends with 255 before it draws, and nothing is merged.
TEST_F(RunFiles, ALeftoverThatCannotBeRemovedEndsTheRunBeforeItDraws) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as nobody";
  std::string out;
  if (run_command("runuser -u nobody -- test -x " + kProgram, out) != 0)
    GTEST_SKIP() << "nobody cannot run " << kProgram;
  fs::permissions(dir.path(), fs::perms::all);
  fs::create_directory("shared");
  fs::permissions("shared", fs::perms::all | fs::perms::sticky_bit);
  const struct {
    const char* ncaroutput;
    const char* leftover;
  } cases[] = {{"PDF", "gmeta.pdf"}, {"PS", "gmeta"}, {"EPS", "gmeta.eps"},
               {"PNG", "gmeta.000002.png"}, {"SVG", "gmeta.svg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ncaroutput);
    spit(fs::path("shared") / c.leftover, "an earlier run's drawing");
    const int status = run("NCAROUTPUT=" + std::string(c.ncaroutput) +
                               " runuser -u nobody --",
                           out, "shared");
    EXPECT_EQ(status, 255) << out;
    EXPECT_NE(out.find("kestrel: '" + std::string(c.leftover) +
                       "', left by an earlier run, cannot be removed"),
              std::string::npos)
        << out;
    EXPECT_EQ(slurp(fs::path("shared") / c.leftover), "an earlier run's drawing");
    for (const auto& e : fs::directory_iterator("shared"))
      EXPECT_FALSE(e.path().filename().string().starts_with("aaasput"))
          << e.path();
    fs::remove(fs::path("shared") / c.leftover);
  }
}

// Every file the merge makes has the user's usual mode, 0666 less the
// umask; an accumulated PDF that is replaced keeps its mode and owner.
TEST_F(RunFiles, OutputFilesGetTheUsualModeAndAReplacedPdfKeepsItsOwn) {
  const struct {
    const char* ncaroutput;
    const char* file;
  } cases[] = {{"PDF", "aaasput.pdf"},       {"PNG", "aaasput.000001.png"},
               {"SVG", "aaasput.000001.svg"}, {"EPS", "aaasput.000001.eps"},
               {"PS", "aaasput"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ncaroutput);
    const std::string kind_dir = c.ncaroutput;
    fs::create_directory(kind_dir);
    std::string out;
    ASSERT_EQ(run("umask 027 && NCAROUTPUT=" + kind_dir, out, kind_dir), 0) << out;
    struct stat st {};
    ASSERT_EQ(::stat((kind_dir + "/" + c.file).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
  ASSERT_EQ(::chmod("PDF/aaasput.pdf", 0604), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown("PDF/aaasput.pdf", 65534, 65534), 0);
  }
  std::string out;
  ASSERT_EQ(run("umask 077 && NCAROUTPUT=PDF", out, "PDF"), 0) << out;
  struct stat st {};
  ASSERT_EQ(::stat("PDF/aaasput.pdf", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
  EXPECT_EQ(run_command("qpdf --show-npages PDF/aaasput.pdf", out), 0);
  EXPECT_EQ(out, "2\n");
}

// A file-size limit that cuts the run's own drawing (as a small disk would)
// never ends 0, for any kind: the cut frames of PNG and SVG are refused as
// the cut documents of the other kinds are, with the accumulated output as
// it was, and a first run's cut drawing makes no accumulated file at all.
// Where the merge finds the drawing cut, it says why.
TEST_F(RunFiles, ADrawingCutByAFileSizeLimitIsNeverMerged) {
  spit("cards", line_plot_deck(2));
  for (const Kind& k : kKinds) {
    const std::string name = kind_name(k);
    SCOPED_TRACE(name);
    fs::create_directory(name);
    const std::string env =
        k.ncaroutput ? "NCAROUTPUT=" + std::string(k.ncaroutput) : "env -u NCAROUTPUT";
    std::string out;
    for (bool first : {true, false}) {
      if (!first) {
        ASSERT_EQ(run(env, out, name), 0) << out;
      }
      std::vector<std::pair<std::string, std::string>> before;
      for (const auto& e : fs::directory_iterator(name))
        if (e.path().filename().string().starts_with("aaasput"))
          before.emplace_back(e.path().filename().string(), slurp(e.path()));
      const int status = run("trap '' XFSZ; " + env + " prlimit --fsize=8192", out, name);
      EXPECT_TRUE(status == 255 || status == 134) << status << "\n" << out;
      std::vector<std::pair<std::string, std::string>> after;
      for (const auto& e : fs::directory_iterator(name))
        if (e.path().filename().string().starts_with("aaasput"))
          after.emplace_back(e.path().filename().string(), slurp(e.path()));
      std::sort(before.begin(), before.end());
      std::sort(after.begin(), after.end());
      EXPECT_TRUE(after == before) << out;
      if (out.find("is incomplete") != std::string::npos) {
        EXPECT_NE(out.find("file-size limit"), std::string::npos) << out;
      }
    }
  }
}

// In a folder others may write (sticky, as /tmp), another user plants
// links at the names a run writes, to files of the run's user: a link at
// the accumulated file is not followed unless it is the run's user's own,
// and a run file is never written through a link at all (to a file or to
// /dev/full). The run ends 255 naming the link, and the files behind the
// links are untouched.
TEST_F(RunFiles, LinksPlantedByAnotherUserAreNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant links as nobody";
  std::string out;
  if (run_command("runuser -u nobody -- true", out) != 0) GTEST_SKIP() << out;
  fs::permissions(dir.path(), fs::perms::all);
  const struct {
    const char* ncaroutput;
    const char* name;
    const char* target;
  } cases[] = {{"PS", "aaasput", "../victim"},      {"META", "aaasput", "../victim"},
               {"PDF", "aaasput.pdf", "../victim"}, {"PS", "gmeta", "../victim"},
               {"PDF", "gmeta.pdf", "/dev/full"},   {"EPS", "gmeta.eps", "/dev/full"},
               {"PNG", "gmeta.png", "../victim"},   {"SVG", "gmeta.svg", "../victim"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ncaroutput) + " " + c.name);
    fs::remove_all("shared");
    fs::create_directory("shared");
    fs::permissions("shared", fs::perms::all | fs::perms::sticky_bit);
    spit("victim", "root's own notes\n");
    ASSERT_EQ(::chmod("victim", 0600), 0);
    ASSERT_EQ(run_command(
                  "runuser -u nobody -- ln -s " + std::string(c.target) + " shared/" + c.name, out),
              0)
        << out;
    const std::string env = std::string(c.ncaroutput) == "META"
                                ? "env -u NCAROUTPUT"
                                : "NCAROUTPUT=" + std::string(c.ncaroutput);
    EXPECT_EQ(run(env, out, "shared"), 255) << out;
    EXPECT_NE(out.find("'" + std::string(c.name) + "' is a symbolic link"), std::string::npos)
        << out;
    EXPECT_EQ(slurp("victim"), "root's own notes\n");
  }
  // The run's user's own link is followed: folders share one file so.
  fs::remove_all("shared");
  fs::create_directory("shared");
  spit("victim", "");
  fs::create_symlink("../victim", "shared/aaasput");
  EXPECT_EQ(run("NCAROUTPUT=PS", out, "shared"), 0) << out;
  EXPECT_TRUE(slurp("victim").starts_with("%!PS"));
}

// Another user who may write the accumulated PDF (a shared job folder)
// adds pages to it in place: the file keeps its owner, its mode and its
// other names.
TEST_F(RunFiles, APdfWrittenByAnotherUserKeepsItsOwnerAndLinks) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as nobody";
  std::string out;
  if (run_command("runuser -u nobody -- test -x " + kProgram, out) != 0)
    GTEST_SKIP() << "nobody cannot run " << kProgram;
  fs::permissions(dir.path(), fs::perms::all);
  fs::create_directory("job");
  fs::permissions("job", fs::perms::all);
  ASSERT_EQ(run("NCAROUTPUT=PDF", out, "job"), 0) << out;
  ASSERT_EQ(::chmod("job/aaasput.pdf", 0666), 0);
  fs::remove("job/listing");  // root's: the next run writes its own
  fs::create_hard_link("job/aaasput.pdf", "kept.pdf");
  ASSERT_EQ(run("NCAROUTPUT=PDF runuser -u nobody --", out, "job"), 0) << out;
  struct stat st {};
  ASSERT_EQ(::stat("job/aaasput.pdf", &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(run_command("qpdf --show-npages kept.pdf", out), 0);
  EXPECT_EQ(out, "2\n");
}

}  // namespace
