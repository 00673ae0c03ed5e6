// The merge of "gmeta" into "aaasput": metafile records spliced, PostScript
// pages renumbered under one final count, failures reported with status 255.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/ends.h"
#include "output/merge_journal.h"
#include "output/prepoutput.h"
#include "output/putmeta.h"
#include "output/scoped_env.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using kestrel::merge_output;
using kestrel::testing::slurp;
using kestrel::testing::ScopedEnv;
using kestrel::testing::TempDir;
using kestrel::testing::spit;

constexpr std::size_t kRecord = 1440;

// A metafile of `records` 1440-byte records; every byte past the record
// headers tells its file and record, so a splice in the wrong place shows.
// Its first record begins the metafile and its last ends it (one record
// alone does neither).
std::string metafile(char file, int records) {
  std::string s;
  for (int r = 0; r < records; ++r) {
    std::string record;
    for (std::size_t i = 0; i < kRecord; ++i)
      record += static_cast<char>(file + r + static_cast<int>(i % 7) * 16);
    record[2] = 0x30;  // a CGM record
    if (records > 1 && r == 0) record[2] |= 0x04, record[4] = 0, record[5] = 0x20;
    if (records > 1 && r == records - 1) record[2] |= 0x02, record[4] = 0, record[5] = 0x40;
    s += record;
  }
  return s;
}

int merge_capturing(std::string& err) {
  ::testing::internal::CaptureStderr();
  int status = merge_output(kestrel::output_kind_from_environment());
  err = ::testing::internal::GetCapturedStderr();
  return status;
}

// A merge that fails part-way (here at a file-size limit, as on a full
// disk) leaves "aaasput" byte for byte as it was, and no journal, at every
// cut point sampled past the old file's end.
void expect_cut_merges_leave_aaasput(const std::string& old,
                                     const std::string& run) {
  const std::size_t grows = run.size() - kRecord;
  for (std::size_t past : {std::size_t{1}, std::size_t{977}, grows / 3,
                           grows / 2 + 13, grows - 1500}) {
    const std::size_t limit = old.size() + past;
    SCOPED_TRACE(limit);
    spit("aaasput", old);
    spit("gmeta", run);
    const int status = kestrel::testing::exit_status_in_child([&] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit r{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &r);
      std::fclose(stderr);  // the message is checked elsewhere
      ::_exit(merge_output(kestrel::output_kind_from_environment()));
    });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(slurp("aaasput"), old);
    EXPECT_FALSE(std::filesystem::exists("aaasput.journal"));
  }
}

class MetafileMerge : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedEnv env{"NCAROUTPUT", std::nullopt};
};

TEST_F(MetafileMerge, FirstRunCopiesTheWholeMetafile) {
  const std::string run1 = metafile('A', 3);  // 4320 bytes: several chunks
  spit("gmeta", run1);
  EXPECT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_EQ(slurp("aaasput"), run1);
  EXPECT_EQ(slurp("gmeta"), run1);
}

TEST_F(MetafileMerge, LaterRunsDropTheOldCloseAndTheNewOpen) {
  const std::string run1 = metafile('A', 3), run2 = metafile('a', 2),
                    run3 = metafile('0', 4);
  spit("gmeta", run1);
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  spit("gmeta", run2);
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  std::string expected = run1.substr(0, run1.size() - kRecord) +
                         run2.substr(kRecord);
  EXPECT_EQ(slurp("aaasput"), expected);

  spit("gmeta", run3);
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  expected = expected.substr(0, expected.size() - kRecord) + run3.substr(kRecord);
  EXPECT_EQ(slurp("aaasput"), expected);
  EXPECT_EQ(slurp("aaasput").size(), (3 + 2 + 4 - 2 * 2) * kRecord);
}

// ---- Failures ---------------------------------------------------------------

TEST_F(MetafileMerge, MissingGmetaLeavesAaasputUntouched) {
  std::string err;
  EXPECT_EQ(merge_capturing(err), 255);
  EXPECT_EQ(err, "Could not open 'gmeta' file\n");
  EXPECT_FALSE(std::filesystem::exists("aaasput"));

  spit("aaasput", metafile('A', 2));
  EXPECT_EQ(merge_capturing(err), 255);
  EXPECT_EQ(slurp("aaasput"), metafile('A', 2));
}

TEST_F(MetafileMerge, UnopenableAaasputIsReported) {
  std::filesystem::create_directory("aaasput");
  spit("gmeta", metafile('A', 2));
  std::string err;
  EXPECT_EQ(merge_capturing(err), 255);
  EXPECT_EQ(err, "Could not open 'aaasput' file\n");
}

// Devices and pipes would make the merge read or write without end.
TEST_F(MetafileMerge, FilesThatAreNotRegularAreRefused) {
  struct Case {
    const char* file;
    const char* target;  // a symbolic link to it; nullptr: a FIFO
  };
  const Case cases[] = {{"aaasput", "/dev/zero"}, {"aaasput", "/dev/full"},
                        {"aaasput", nullptr},     {"gmeta", "/dev/zero"},
                        {"gmeta", nullptr},       {"gmeta", "."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " -> " + (c.target ? c.target : "FIFO"));
    for (const char* kind : {"metafile", "PS"}) {
      ScopedEnv env2("NCAROUTPUT", kind);
      std::filesystem::remove("gmeta");
      std::filesystem::remove("aaasput");
      const std::string other = c.file == std::string("gmeta") ? "aaasput" : "gmeta";
      // Bytes of no known format: each merge takes them as its own kind.
      const std::string other_bytes = std::string(2 * kRecord, 'z') + "\n%%EOF\n";
      spit(other, other_bytes);
      if (c.target)
        std::filesystem::create_symlink(c.target, c.file);
      else
        ASSERT_EQ(mkfifo(c.file, 0600), 0);
      std::string err;
      EXPECT_EQ(merge_capturing(err), 255);
      EXPECT_EQ(err, "'" + std::string(c.file) + "' is not a regular file\n");
      EXPECT_EQ(slurp(other), other_bytes);
    }
  }
}

// Opening for writing follows the link and creates the file it names.
TEST_F(MetafileMerge, DanglingLinkAaasputIsCreatedThroughTheLink) {
  std::filesystem::create_directory("store");
  std::filesystem::create_symlink("store/pages", "aaasput");
  spit("gmeta", metafile('A', 2));
  EXPECT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_TRUE(std::filesystem::is_symlink("aaasput"));
  EXPECT_EQ(slurp("store/pages"), metafile('A', 2));
}

// The file is changed in place: its other names and its mode stay.
TEST_F(MetafileMerge, AaasputKeepsItsHardLinksAndMode) {
  spit("aaasput", metafile('A', 2));
  ASSERT_EQ(::chmod("aaasput", 0640), 0);
  std::filesystem::create_hard_link("aaasput", "job-pages");
  struct stat before {};
  ASSERT_EQ(::stat("aaasput", &before), 0);
  spit("gmeta", metafile('a', 3));
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  struct stat after {};
  ASSERT_EQ(::stat("aaasput", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(slurp("job-pages"), slurp("aaasput"));
  EXPECT_EQ(slurp("aaasput").size(), 3 * kRecord);
  EXPECT_FALSE(std::filesystem::exists("aaasput.journal"));
}

// A metafile cut short (the disk filled while the library wrote it) is not
// merged; a file that does not begin as a metafile is merged as it stands.
TEST_F(MetafileMerge, MetafileCutShortIsNotMerged) {
  std::string run(3 * kRecord, '\0');
  run[0] = 0x02, run[4] = 0x00, run[5] = 0x3f;  // BEGIN METAFILE
  run[2 * kRecord + 4] = 0x00, run[2 * kRecord + 5] = 0x40;  // END METAFILE
  spit("aaasput", metafile('A', 2));
  for (const std::string& cut :
       {run.substr(0, 2 * kRecord), run.substr(0, 2 * kRecord + 700)}) {
    spit("gmeta", cut);
    std::string err;
    EXPECT_EQ(merge_capturing(err), 255);
    EXPECT_EQ(err,
              "'gmeta' file is incomplete: the graphics library did not "
              "write it to its end\n");
    EXPECT_EQ(slurp("aaasput"), metafile('A', 2));
  }
  spit("gmeta", run);
  EXPECT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_EQ(slurp("aaasput"), metafile('A', 2).substr(0, kRecord) + run.substr(kRecord));
}

TEST_F(MetafileMerge, AFailedWriteLeavesAaasputAsItWas) {
  expect_cut_merges_leave_aaasput(metafile('A', 3), metafile('a', 10));
}

TEST_F(MetafileMerge, AFailedWriteIsReported) {
  spit("aaasput", metafile('A', 3));
  spit("gmeta", metafile('a', 3));
  const std::filesystem::path err = dir.path() / "err";
  const int status = kestrel::testing::exit_status_in_child([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit r{5000, 5000};
    ::setrlimit(RLIMIT_FSIZE, &r);
    if (!std::freopen(err.c_str(), "w", stderr)) ::_exit(9);
    const int status = merge_output(kestrel::output_kind_from_environment());
    std::fflush(stderr);
    ::_exit(status);
  });
  EXPECT_EQ(status, 255);
  EXPECT_EQ(slurp(err), "Could not write 'aaasput' file\n");
}

// A merge killed part-way leaves its journal; the next merge puts back
// what it overwrote before merging its own pages.
TEST_F(MetafileMerge, ACutShortMergeIsUndoneByTheNext) {
  const std::string old = metafile('A', 3);
  spit("aaasput", old);
  {
    const int fd = ::open("aaasput", O_RDWR);
    ASSERT_GE(fd, 0);
    kestrel::MergeJournal j;
    ASSERT_TRUE(kestrel::journal_of(fd, 2 * kRecord, j));
    ASSERT_TRUE(kestrel::save_journal("aaasput.journal", j));
    ASSERT_EQ(::pwrite(fd, "partial page", 12, 2 * kRecord + 100), 12);
    ASSERT_EQ(::pwrite(fd, "more", 4, 5 * kRecord), 4);
    ::close(fd);
  }
  spit("gmeta", metafile('a', 2));
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_EQ(slurp("aaasput"), old.substr(0, 2 * kRecord) + metafile('a', 2).substr(kRecord));
  EXPECT_FALSE(std::filesystem::exists("aaasput.journal"));
}

// A journal takes its name only once it is whole: one that fails its
// checksum there was damaged afterwards, and the merge stops without
// touching "aaasput", saying how to recover. A whole journal of another
// file (one no longer there) is dropped and the merge goes on.
TEST_F(MetafileMerge, ADamagedJournalStopsTheMergeAForeignOneIsDropped) {
  const std::string old = metafile('A', 3);
  spit("other", old);
  const int fd = ::open("other", O_RDWR);
  ASSERT_GE(fd, 0);
  kestrel::MergeJournal j;
  ASSERT_TRUE(kestrel::journal_of(fd, 100, j));
  ::close(fd);
  ASSERT_TRUE(kestrel::save_journal("whole", j));
  const std::string whole = slurp("whole");
  std::string flipped = whole;
  flipped[whole.size() / 2] ^= 1;
  for (const std::string& damaged :
       {whole.substr(0, whole.size() - 1), flipped, std::string("KSTJ")}) {
    spit("aaasput", old);
    spit("aaasput.journal", damaged);
    spit("gmeta", metafile('a', 2));
    std::string err;
    EXPECT_EQ(merge_capturing(err), 255);
    EXPECT_EQ(err.rfind("'aaasput.journal' is damaged: the merge it records "
                        "cannot be undone, and 'aaasput' may hold part of it.",
                        0),
              0u)
        << err;
    EXPECT_NE(err.find("then remove 'aaasput.journal'"), std::string::npos);
    EXPECT_EQ(slurp("aaasput"), old);
    EXPECT_EQ(slurp("aaasput.journal"), damaged);
  }
  spit("aaasput.journal", whole);
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_EQ(slurp("aaasput"), old.substr(0, 2 * kRecord) + metafile('a', 2).substr(kRecord));
  EXPECT_FALSE(std::filesystem::exists("aaasput.journal"));
}

// Whoever can write the working directory may put a link, a directory or
// a pipe at the journal's name: the merge refuses it without following it
// (the file a link names is neither read, truncated nor removed), and
// leaves what stands there. Leftover temporary files that are links stay
// too.
TEST_F(MetafileMerge, AJournalThatIsNotARegularFileIsRefusedNeverFollowed) {
  const std::string old = metafile('A', 2);
  spit("victim", "another user's file");
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"link to a file", [] { std::filesystem::create_symlink("victim", "aaasput.journal"); }},
      {"dangling link", [] { std::filesystem::create_symlink("created", "aaasput.journal"); }},
      {"directory", [] { std::filesystem::create_directory("aaasput.journal"); }},
      {"pipe", [] { ASSERT_EQ(::mkfifo("aaasput.journal", 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("aaasput.journal");
    spit("aaasput", old);
    spit("gmeta", metafile('a', 2));
    c.make();
    std::filesystem::create_symlink("victim", ".aaasput.journal.partial-AbCdEf");
    std::string err;
    EXPECT_EQ(merge_capturing(err), 255);
    EXPECT_EQ(err, "'aaasput.journal' is not a regular file\n");
    EXPECT_EQ(slurp("victim"), "another user's file");
    EXPECT_FALSE(std::filesystem::exists("created"));
    EXPECT_EQ(slurp("aaasput"), old);
    EXPECT_TRUE(std::filesystem::is_symlink(".aaasput.journal.partial-AbCdEf"));
    std::filesystem::remove(".aaasput.journal.partial-AbCdEf");
  }
}

// A journal of a user who neither owns "aaasput" nor runs the merge could
// write anything into it: it is refused.
TEST_F(MetafileMerge, AJournalOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
  const std::string old = metafile('A', 3);
  spit("aaasput", old);
  const int fd = ::open("aaasput", O_RDWR);
  kestrel::MergeJournal j;
  ASSERT_TRUE(kestrel::journal_of(fd, 2 * kRecord, j));
  ::close(fd);
  j.tail = std::string(j.tail.size(), 'X');
  ASSERT_TRUE(kestrel::save_journal("aaasput.journal", j));
  ASSERT_EQ(::chown("aaasput.journal", 65534, 65534), 0);
  spit("gmeta", metafile('a', 2));
  std::string err;
  EXPECT_EQ(merge_capturing(err), 255);
  EXPECT_EQ(err.rfind("'aaasput.journal' belongs to a user who neither runs "
                      "this merge nor owns 'aaasput'",
                      0),
            0u)
      << err;
  EXPECT_EQ(slurp("aaasput"), old);
}

// Directories that share "aaasput" through links share its journal, beside
// the file the links name: a merge cut short in one is undone by the next
// merge in the other.
TEST_F(MetafileMerge, TheJournalLivesBesideTheLinkedFile) {
  for (const char* d : {"store", "one", "two"}) std::filesystem::create_directory(d);
  const std::string old = metafile('A', 3);
  spit("store/pages", old);
  for (const char* d : {"one", "two"})
    std::filesystem::create_symlink("../store/pages", std::string(d) + "/aaasput");
  {
    const int fd = ::open("store/pages", O_RDWR);
    ASSERT_GE(fd, 0);
    kestrel::MergeJournal j;
    ASSERT_TRUE(kestrel::journal_of(fd, 2 * kRecord, j));
    ASSERT_TRUE(kestrel::save_journal("store/pages.journal", j));
    ASSERT_EQ(::pwrite(fd, "partial page", 12, 2 * kRecord + 100), 12);
    ::close(fd);
  }
  std::filesystem::current_path("two");
  spit("gmeta", metafile('a', 2));
  std::string err;
  EXPECT_EQ(merge_capturing(err), 0) << err;
  std::filesystem::current_path("..");
  EXPECT_EQ(slurp("store/pages"), old.substr(0, 2 * kRecord) + metafile('a', 2).substr(kRecord));
  for (const char* gone : {"store/pages.journal", "one/aaasput.journal",
                           "two/aaasput.journal"})
    EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
  EXPECT_TRUE(std::filesystem::is_symlink("two/aaasput"));
}

TEST_F(MetafileMerge, ALockedAaasputIsWaitedForThenRefused) {
  spit("aaasput", metafile('A', 2));
  spit("gmeta", metafile('a', 2));
  const int holder = ::open("aaasput", O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(merge_output(kestrel::output_kind_from_environment(), std::chrono::milliseconds(1000)),
            255);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Could not lock 'aaasput' file within 1 seconds\n");
  EXPECT_EQ(slurp("aaasput"), metafile('A', 2));
  ::close(holder);
  EXPECT_EQ(merge_output(kestrel::output_kind_from_environment(), std::chrono::milliseconds(1000)),
            0);
}

TEST_F(MetafileMerge, PutmetaEndsTheRunWith255OnFailure) {
  ::testing::internal::CaptureStderr();
  try {
    kestrel::putmeta(kestrel::output_kind_from_environment());
    ADD_FAILURE() << "putmeta returned after a failed merge";
  } catch (const kestrel::RunEnd& end) {
    EXPECT_EQ(end.exit_status, 255);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Could not open 'gmeta' file\n");

  spit("gmeta", metafile('A', 1));
  EXPECT_NO_THROW(kestrel::putmeta(kestrel::output_kind_from_environment()));
}

// ---- PostScript -----------------------------------------------------------

// A document as workstation type 26 writes one: header with a page-count
// placeholder, prolog, pages, trailer and final lines.
std::string header(const char* placeholder = "%%Pages: (atend)") {
  return std::string("%!PS-Adobe-3.0\n%%Creator: NCAR GKS\n") + placeholder +
         "\n%%EndComments\n/prolog { } def\n%%EndProlog\n";
}
std::string page_body(char tag) {
  return std::string("0 0 moveto (") + tag + ") show\nshowpage\n";
}
std::string document(const std::string& tags,
                     const char* placeholder = "%%Pages: (atend)") {
  std::string s = header(placeholder);
  int n = 0;
  for (char t : tags) {
    ++n;
    s += "%%Page: " + std::to_string(n) + " " + std::to_string(n) + "\n";
    s += page_body(t);
  }
  return s + "%%Trailer\n%%Pages: " + std::to_string(n) + "\n%%EOF\n";
}
// The same document as merged behind `before` pages.
std::string merged_body(const std::string& tags, int before,
                        const char* placeholder = "%%Pages: (atend)") {
  std::string s = header(placeholder);
  for (char t : tags) {
    ++before;
    s += "%%Page: " + std::to_string(before) + " " + std::to_string(before) +
         "\n" + page_body(t);
  }
  return s;
}
std::string final_lines(int pages) {
  return "%%Pages: " + std::to_string(pages) + "\n%%EOF\n";
}

// An accumulated file of bytes of no format KESTREL writes, or one of the
// run's format cut short, is refused, never appended to: the message says
// what it holds and how to go on, and nothing changes.
TEST_F(MetafileMerge, ForeignOrDamagedAaasputIsRefusedAsItStands) {
  const std::string run = metafile('a', 2);
  const std::string ps = document("abc");
  const struct {
    const char* ncaroutput;
    std::string aaasput;
    const char* holds;
  } cases[] = {
      {nullptr, std::string(700, 'x'), "of no format KESTREL writes"},
      {nullptr, "notes of the job\n", "of no format KESTREL writes"},
      {nullptr, metafile('A', 3).substr(0, kRecord),
       "an NCAR metafile cut short (its last record does not end it)"},
      {nullptr, metafile('A', 3) + std::string(700, 'x'),
       "an NCAR metafile cut short (its 5020 bytes are no whole number of "
       "1440-byte records)"},
      {"PS", "notes of the job\n", "of no format KESTREL writes"},
      {"PS", ps.substr(0, ps.find("%%EOF")), "PostScript cut short (no \"%%EOF\" line at its end)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holds);
    ScopedEnv kind("NCAROUTPUT",
                   c.ncaroutput ? std::optional<std::string>(c.ncaroutput) : std::nullopt);
    spit("aaasput", c.aaasput);
    spit("gmeta", c.ncaroutput ? document("de") : run);
    std::string err;
    EXPECT_EQ(merge_capturing(err), 255);
    EXPECT_EQ(err.rfind("kestrel: 'aaasput' is " + std::string(c.holds) + ", this run wrote ", 0),
              0u)
        << err;
    EXPECT_NE(err.find("Move 'aaasput' aside"), std::string::npos) << err;
    EXPECT_EQ(slurp("aaasput"), c.aaasput);
    EXPECT_FALSE(std::filesystem::exists("aaasput.journal"));
  }
}

// The run's own "gmeta" of another kind than NCAROUTPUT names (a run
// drawn under another setting) is never merged as this kind, which would
// corrupt "aaasput": refused with what it holds, and nothing changes.
TEST_F(MetafileMerge, ARunFileOfAnotherKindIsRefused) {
  const std::string old_meta = metafile('A', 3), old_ps = document("abc");
  const struct {
    const char* ncaroutput;
    std::string gmeta, aaasput;
    const char* message;
  } cases[] = {
      {nullptr, document("de"), old_meta,
       "kestrel: 'gmeta' holds PostScript, but NCAROUTPUT asks for an NCAR metafile: the "
       "run's pages are not merged\n"},
      {"PS", metafile('a', 2), old_ps,
       "kestrel: 'gmeta' holds an NCAR metafile, but NCAROUTPUT asks for PostScript: the "
       "run's pages are not merged\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ScopedEnv kind("NCAROUTPUT",
                   c.ncaroutput ? std::optional<std::string>(c.ncaroutput) : std::nullopt);
    spit("aaasput", c.aaasput);
    spit("gmeta", c.gmeta);
    std::string err;
    EXPECT_EQ(merge_capturing(err), 255);
    EXPECT_EQ(err, c.message);
    EXPECT_EQ(slurp("aaasput"), c.aaasput);
    EXPECT_EQ(slurp("gmeta"), c.gmeta);
  }
}

class PostScriptMerge : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedEnv env{"NCAROUTPUT", "PS"};
};

TEST_F(PostScriptMerge, FirstRunNumbersPagesFromOneAndDropsTheTrailer) {
  spit("gmeta", document("ab"));
  EXPECT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_EQ(slurp("aaasput"), merged_body("ab", 0) + final_lines(2));
}

// The merge reads NCAROUTPUT as the workstation does: "PS" followed by
// blanks (or by 18 blanks and anything) drew PostScript, and is merged so.
TEST_F(PostScriptMerge, PsFollowedByBlanksMergesAsPostScript) {
  for (const char* value : {"PS ", "PS                  junk"}) {
    SCOPED_TRACE(value);
    ScopedEnv ps_blank("NCAROUTPUT", value);
    std::filesystem::remove("aaasput");
    spit("gmeta", document("ab"));
    ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
    EXPECT_EQ(slurp("aaasput"), merged_body("ab", 0) + final_lines(2));
  }
}

TEST_F(PostScriptMerge, LaterRunsContinueThePageNumbers) {
  spit("gmeta", document("abc"));
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  spit("gmeta", document("de"));
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  // The old final "%%Pages: 3" and "%%EOF" are overwritten.
  EXPECT_EQ(slurp("aaasput"),
            merged_body("abc", 0) + merged_body("de", 3) + final_lines(5));

  spit("gmeta", document("f"));
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_EQ(slurp("aaasput"), merged_body("abc", 0) + merged_body("de", 3) +
                                      merged_body("f", 5) + final_lines(6));
}

TEST_F(PostScriptMerge, AnExistingDocumentKeepsItsBodyAndTrailerGoes) {
  // An accumulated file not made by the merge: its trailer line sits before
  // the final lines and is overwritten with them.
  spit("aaasput", document("abc"));
  spit("gmeta", document("de"));
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  const std::string old = document("abc");
  const std::string old_body = old.substr(0, old.find("%%Trailer"));
  EXPECT_EQ(slurp("aaasput"),
            old_body + merged_body("de", 3) + final_lines(5));
}

TEST_F(PostScriptMerge, PageLinesAreRenumberedWhateverTheirLabels) {
  spit("gmeta", header() + "%%Page: cover 7\n" + page_body('a') +
                          "%%Page:\n" + page_body('b') + "%%EOF\n");
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_EQ(slurp("aaasput"), merged_body("ab", 0) + final_lines(2));
}

TEST_F(PostScriptMerge, PlaceholdersNeverEndABody) {
  for (const char* placeholder : {"%%Pages: (atend)", "%%Pages: (at end)"}) {
    SCOPED_TRACE(placeholder);
    std::filesystem::remove("aaasput");
    spit("gmeta", document("ab", placeholder));
    ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
    spit("gmeta", document("c", placeholder));
    ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
    EXPECT_EQ(slurp("aaasput"), merged_body("ab", 0, placeholder) +
                                        merged_body("c", 2, placeholder) +
                                        final_lines(3));
  }
}

TEST_F(PostScriptMerge, TheBodyEndsAtTheFirstFinalLine) {
  // Lines after a final "%%Pages:" or "%%EOF" of the new file are not read.
  spit("gmeta", header() + "%%Page: 1 1\n" + page_body('a') +
                          "%%EOF\n%%Page: 2 2\n" + page_body('b'));
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_EQ(slurp("aaasput"), merged_body("a", 0) + final_lines(1));

  // A document without final lines was cut short: nothing is merged.
  const std::string before = slurp("aaasput");
  spit("gmeta", header() + "%%Page: 1 1\n" + page_body('a'));
  std::string err;
  EXPECT_EQ(merge_capturing(err), 255);
  EXPECT_EQ(err,
            "'gmeta' file is incomplete: the graphics library did not "
            "write it to its end\n");
  EXPECT_EQ(slurp("aaasput"), before);
}

TEST_F(PostScriptMerge, LongLinesAreCopiedWhole) {
  // Longer than the 4096-byte line buffer, in both files.
  const std::string long_line = "% " + std::string(10000, 'L') + "\n";
  const std::string doc = header() + long_line + "%%Page: 1 1\n" +
                          page_body('a') + long_line + "%%Trailer\n" +
                          "%%Pages: 1\n%%EOF\n";
  spit("gmeta", doc);
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  const std::string once = header() + long_line + "%%Page: 1 1\n" +
                           page_body('a') + long_line;
  EXPECT_EQ(slurp("aaasput"), once + final_lines(1));

  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  const std::string twice = header() + long_line + "%%Page: 2 2\n" +
                            page_body('a') + long_line;
  EXPECT_EQ(slurp("aaasput"), once + twice + final_lines(2));
}

TEST_F(PostScriptMerge, EveryByteOfALineIsCopiedNULsToo) {
  // Binary data in a page: nothing after a NUL byte may be lost.
  static const char kBinary[] = "%%BeginData: 4 Binary Bytes\n\x01\0\x02\0\n%%EndData\n";
  const std::string binary(kBinary, sizeof kBinary - 1);
  const std::string doc =
      header() + "%%Page: 1 1\n" + binary + page_body('a') + "%%Trailer\n" + final_lines(1);
  spit("gmeta", doc);
  ASSERT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_EQ(slurp("aaasput"), header() + "%%Page: 1 1\n" + binary + page_body('a') + final_lines(1));
}

TEST_F(PostScriptMerge, AFailedWriteLeavesAaasputAsItWas) {
  std::string pages;
  for (int i = 0; i < 200; ++i) pages += static_cast<char>('a' + i % 26);
  expect_cut_merges_leave_aaasput(document("abc"), document(pages));
}

// ---- The record of the last merge -----------------------------------------

// Merges `run` in directory `in`; with `forget` the record of the last
// merge goes first, so the pages already there are read from the start.
void merge_in(const std::filesystem::path& in, const std::string& run, bool forget) {
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(in);
  if (forget) std::filesystem::remove(".aaasput.pages");
  spit("gmeta", run);
  EXPECT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  std::filesystem::current_path(back);
}

// A job's file is the same, byte for byte, whether each merge carried on
// from the record of the one before or read every page already there;
// whatever another hand did to the file or the record between two merges,
// the record is believed only when it still tells the truth.
TEST_F(PostScriptMerge, TheRecordOfTheLastMergeGivesTheBytesOfAFullReading) {
  const std::string long_line = "% " + std::string(9000, 'L') + "\n";
  // Documents whose bodies end in a placeholder or a long line, as well as
  // plain ones: where the next pages go must come out the same.
  const std::vector<std::string> runs = {
      document("ab"), header() + "%%Page: 1 1\n" + long_line + "%%EOF\n",
      document("c") + "junk after the end\n",
      header() + "%%Page: 1 1\n" + page_body('d') + "%%Pages: (atend)\n%%EOF\n", document("efg")};
  using Change = std::function<void()>;
  const struct {
    const char* what;
    Change change;
  } cases[] = {
      {"nothing", [] {}},
      {"a document appended by hand",
       [] {
         std::FILE* f = std::fopen("aaasput", "ab");
         std::fputs(document("xy").c_str(), f);
         std::fclose(f);
       }},
      {"a page line changed in place, at once",
       [] {
         std::string text = slurp("aaasput");
         text.replace(text.find("%%Page: 1 1"), 11, "%%Pxge: 1 1");
         std::FILE* f = std::fopen("aaasput", "r+b");
         std::fwrite(text.data(), 1, text.size(), f);
         std::fclose(f);
       }},
      {"the file replaced by a copy",
       [] {
         const std::string text = slurp("aaasput");
         std::filesystem::remove("aaasput");
         spit("aaasput", text);
       }},
      {"a record of nonsense", [] { spit(".aaasput.pages", "kestrel pages 1 7\n"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* d : {"with", "without"}) {
      std::filesystem::remove_all(d);
      std::filesystem::create_directory(d);
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(i);
      for (const char* d : {"with", "without"}) {
        merge_in(d, runs[i], std::string(d) == "without");
        if (i == 2) {
          const std::filesystem::path back = std::filesystem::current_path();
          std::filesystem::current_path(d);
          if (std::string(d) == "with" || std::string(c.what).find("record") == std::string::npos)
            c.change();
          std::filesystem::current_path(back);
        }
      }
      ASSERT_EQ(slurp("with/aaasput"), slurp("without/aaasput"));
    }
    EXPECT_TRUE(std::filesystem::exists("with/.aaasput.pages"));
  }
}

TEST_F(PostScriptMerge, PrepoutputCountsPagesAndPositionsAtTheFinalLines) {
  const std::string doc = document("abc");
  spit("aaasput", doc);
  std::FILE* f = std::fopen("aaasput", "r+b");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(kestrel::prepoutput(f), 3);
  EXPECT_EQ(ftello(f), static_cast<off_t>(doc.find("%%Trailer")));
  std::fclose(f);

  spit("aaasput", "");
  f = std::fopen("aaasput", "r+b");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(kestrel::prepoutput(f), 0);
  EXPECT_EQ(ftello(f), 0);
  std::fclose(f);
}

}  // namespace
