// The merge of "gmeta" into "aaasput": metafile records spliced, PostScript
// pages renumbered under one final count, failures reported with status 255.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "output/putmeta.h"
#include "output/scoped_env.h"
#include "support/temp_dir.h"
#include "records/xit.h"

namespace {

using kestrel::merge_output;
using kestrel::testing::slurp;
using kestrel::testing::ScopedEnv;
using kestrel::testing::TempDir;
using kestrel::testing::spit;

constexpr std::size_t kRecord = 1440;

// A metafile of `records` 1440-byte records; every byte tells its file and
// record, so a splice in the wrong place shows.
std::string metafile(char file, int records) {
  std::string s;
  for (int r = 0; r < records; ++r)
    for (std::size_t i = 0; i < kRecord; ++i)
      s += static_cast<char>(file + r + static_cast<int>(i % 7) * 16);
  return s;
}

int merge_capturing(std::string& err) {
  ::testing::internal::CaptureStderr();
  int status = merge_output();
  err = ::testing::internal::GetCapturedStderr();
  return status;
}

class MetafileMerge : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedEnv env{"NCAROUTPUT", std::nullopt};
};

TEST_F(MetafileMerge, FirstRunCopiesTheWholeMetafile) {
  const std::string run1 = metafile('A', 3);  // 4320 bytes: several chunks
  spit("gmeta", run1);
  EXPECT_EQ(merge_output(), 0);
  EXPECT_EQ(slurp("aaasput"), run1);
  EXPECT_EQ(slurp("gmeta"), run1);
}

TEST_F(MetafileMerge, LaterRunsDropTheOldCloseAndTheNewOpen) {
  const std::string run1 = metafile('A', 3), run2 = metafile('a', 2),
                    run3 = metafile('0', 4);
  spit("gmeta", run1);
  ASSERT_EQ(merge_output(), 0);
  spit("gmeta", run2);
  ASSERT_EQ(merge_output(), 0);
  std::string expected = run1.substr(0, run1.size() - kRecord) +
                         run2.substr(kRecord);
  EXPECT_EQ(slurp("aaasput"), expected);

  spit("gmeta", run3);
  ASSERT_EQ(merge_output(), 0);
  expected = expected.substr(0, expected.size() - kRecord) + run3.substr(kRecord);
  EXPECT_EQ(slurp("aaasput"), expected);
  EXPECT_EQ(slurp("aaasput").size(), (3 + 2 + 4 - 2 * 2) * kRecord);
}

TEST_F(MetafileMerge, AccumulatedFileShorterThanARecordIsKept) {
  const std::string run = metafile('A', 2);
  for (std::size_t size : {std::size_t{1}, std::size_t{700}, kRecord - 1}) {
    SCOPED_TRACE(size);
    const std::string old(size, 'x');
    spit("aaasput", old);
    spit("gmeta", run);
    EXPECT_EQ(merge_output(), 0);
    EXPECT_EQ(slurp("aaasput"), old + run);
  }
}

TEST_F(MetafileMerge, AccumulatedFileOfPartRecordLosesItsLast1440Bytes) {
  const std::string old(2000, 'x'), run = metafile('A', 2);
  spit("aaasput", old);
  spit("gmeta", run);
  EXPECT_EQ(merge_output(), 0);
  EXPECT_EQ(slurp("aaasput"), old.substr(0, 560) + run.substr(kRecord));
}

// "PS " draws PostScript but merges as a metafile: splicing PostScript as
// metafile records would corrupt "aaasput", so the merge refuses it.
TEST_F(MetafileMerge, PostScriptFollowedByABlankIsRefusedNotSpliced) {
  ScopedEnv ps_blank("NCAROUTPUT", "PS ");
  const std::string old = "%!PS-Adobe-3.0\n" + std::string(2000, '%') + "\n";
  const std::string run = "%!PS-Adobe-3.0\n" + std::string(3000, '#') + "\n";
  spit("aaasput", old);
  spit("gmeta", run);
  std::string err;
  EXPECT_EQ(merge_capturing(err), 255);
  EXPECT_EQ(err,
            "kestrel: 'gmeta' holds PostScript, but NCAROUTPUT asks for an "
            "NCAR metafile: the run's pages are not merged\n");
  EXPECT_EQ(slurp("aaasput"), old);
  EXPECT_EQ(slurp("gmeta"), run);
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

TEST_F(MetafileMerge, FailedPositioningStopsWithoutWriting) {
  // A pipe cannot be positioned.
  ASSERT_EQ(mkfifo("aaasput", 0600), 0);
  spit("gmeta", metafile('A', 2));
  for (const char* kind : {"metafile", "PS"}) {
    SCOPED_TRACE(kind);
    ScopedEnv env2("NCAROUTPUT", kind);
    std::string err;
    EXPECT_EQ(merge_capturing(err), 255);
    EXPECT_EQ(err, "Should abort - fseek error on aaasput.\n");
  }
}

TEST_F(MetafileMerge, AFailedWriteIsNotReportedAsSuccess) {
  // Every write to /dev/full fails as on a full disk.
  std::filesystem::create_symlink("/dev/full", "aaasput");
  spit("gmeta", metafile('A', 3));
  std::string err;
  EXPECT_EQ(merge_capturing(err), 255);
  EXPECT_EQ(err, "Could not write 'aaasput' file\n");
}

TEST_F(MetafileMerge, AFailedReadOfGmetaIsNotReportedAsSuccess) {
  std::filesystem::create_directory("gmeta");  // opens, but cannot be read
  std::string err;
  EXPECT_EQ(merge_capturing(err), 255);
  EXPECT_EQ(err, "Could not read 'gmeta' file\n");
}

TEST_F(MetafileMerge, PutmetaEndsTheRunWith255OnFailure) {
  ::testing::internal::CaptureStderr();
  try {
    kestrel::putmeta();
    ADD_FAILURE() << "putmeta returned after a failed merge";
  } catch (const kestrel::RunEnd& end) {
    EXPECT_EQ(end.exit_status, 255);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Could not open 'gmeta' file\n");

  spit("gmeta", metafile('A', 1));
  EXPECT_NO_THROW(kestrel::putmeta());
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

class PostScriptMerge : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedEnv env{"NCAROUTPUT", "PS"};
};

TEST_F(PostScriptMerge, FirstRunNumbersPagesFromOneAndDropsTheTrailer) {
  spit("gmeta", document("ab"));
  EXPECT_EQ(merge_output(), 0);
  EXPECT_EQ(slurp("aaasput"), merged_body("ab", 0) + final_lines(2));
}

TEST_F(PostScriptMerge, LaterRunsContinueThePageNumbers) {
  spit("gmeta", document("abc"));
  ASSERT_EQ(merge_output(), 0);
  spit("gmeta", document("de"));
  ASSERT_EQ(merge_output(), 0);
  // The old final "%%Pages: 3" and "%%EOF" are overwritten.
  EXPECT_EQ(slurp("aaasput"),
            merged_body("abc", 0) + merged_body("de", 3) + final_lines(5));

  spit("gmeta", document("f"));
  ASSERT_EQ(merge_output(), 0);
  EXPECT_EQ(slurp("aaasput"), merged_body("abc", 0) + merged_body("de", 3) +
                                      merged_body("f", 5) + final_lines(6));
}

TEST_F(PostScriptMerge, AnExistingDocumentKeepsItsBodyAndTrailerGoes) {
  // An accumulated file not made by the merge: its trailer line sits before
  // the final lines and is overwritten with them.
  spit("aaasput", document("abc"));
  spit("gmeta", document("de"));
  ASSERT_EQ(merge_output(), 0);
  const std::string old = document("abc");
  const std::string old_body = old.substr(0, old.find("%%Trailer"));
  EXPECT_EQ(slurp("aaasput"),
            old_body + merged_body("de", 3) + final_lines(5));
}

TEST_F(PostScriptMerge, PageLinesAreRenumberedWhateverTheirLabels) {
  spit("gmeta", header() + "%%Page: cover 7\n" + page_body('a') +
                          "%%Page:\n" + page_body('b') + "%%EOF\n");
  ASSERT_EQ(merge_output(), 0);
  EXPECT_EQ(slurp("aaasput"), merged_body("ab", 0) + final_lines(2));
}

TEST_F(PostScriptMerge, PlaceholdersNeverEndABody) {
  for (const char* placeholder : {"%%Pages: (atend)", "%%Pages: (at end)"}) {
    SCOPED_TRACE(placeholder);
    std::filesystem::remove("aaasput");
    spit("gmeta", document("ab", placeholder));
    ASSERT_EQ(merge_output(), 0);
    spit("gmeta", document("c", placeholder));
    ASSERT_EQ(merge_output(), 0);
    EXPECT_EQ(slurp("aaasput"), merged_body("ab", 0, placeholder) +
                                        merged_body("c", 2, placeholder) +
                                        final_lines(3));
  }
}

TEST_F(PostScriptMerge, TheBodyEndsAtTheFirstFinalLine) {
  // Lines after a final "%%Pages:" or "%%EOF" of the new file are not read.
  spit("gmeta", header() + "%%Page: 1 1\n" + page_body('a') +
                          "%%EOF\n%%Page: 2 2\n" + page_body('b'));
  ASSERT_EQ(merge_output(), 0);
  EXPECT_EQ(slurp("aaasput"), merged_body("a", 0) + final_lines(1));

  // A body without final lines ends at the end of the file.
  std::filesystem::remove("aaasput");
  spit("gmeta", header() + "%%Page: 1 1\n" + page_body('a'));
  ASSERT_EQ(merge_output(), 0);
  EXPECT_EQ(slurp("aaasput"), merged_body("a", 0) + final_lines(1));
}

TEST_F(PostScriptMerge, LongLinesAreCopiedWhole) {
  // Longer than the 4096-byte line buffer, in both files.
  const std::string long_line = "% " + std::string(10000, 'L') + "\n";
  const std::string doc = header() + long_line + "%%Page: 1 1\n" +
                          page_body('a') + long_line + "%%Trailer\n" +
                          "%%Pages: 1\n%%EOF\n";
  spit("gmeta", doc);
  ASSERT_EQ(merge_output(), 0);
  const std::string once = header() + long_line + "%%Page: 1 1\n" +
                           page_body('a') + long_line;
  EXPECT_EQ(slurp("aaasput"), once + final_lines(1));

  ASSERT_EQ(merge_output(), 0);
  const std::string twice = header() + long_line + "%%Page: 2 2\n" +
                            page_body('a') + long_line;
  EXPECT_EQ(slurp("aaasput"), once + twice + final_lines(2));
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
