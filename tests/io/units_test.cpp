#include "io/units.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "io/ends.h"
#include "records/record_framing.h"
#include "support/temp_dir.h"

namespace kestrel::units {
namespace {

using kestrel::testing::slurp;
using kestrel::testing::spit;
using kestrel::testing::TempDir;

class Units : public ::testing::Test {
 protected:
  void SetUp() override { reset_for_tests(); }
  void TearDown() override { reset_for_tests(); }
  TempDir dir;
};

// ---- Bytes of framed records -------------------------------------------

void put_be(std::string& s, uint32_t v) {
  s += static_cast<char>(v >> 24);
  s += static_cast<char>(v >> 16);
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v);
}

std::string body_of(const std::vector<uint32_t>& words) {
  std::string s;
  for (uint32_t w : words) put_be(s, w);
  return s;
}

std::string frame_bytes(const std::string& body) {
  std::string s;
  put_be(s, static_cast<uint32_t>(body.size()));
  s += body;
  put_be(s, static_cast<uint32_t>(body.size()));
  return s;
}

std::string frame(const std::vector<uint32_t>& words) {
  return frame_bytes(body_of(words));
}

// ---- Text units ----------------------------------------------------------

TEST_F(Units, ConnectCreatesMissingFileAndWritesLines) {
  ASSERT_EQ(connect(20, "out.txt", Form::Formatted), 0);
  EXPECT_TRUE(std::filesystem::exists("out.txt"));
  EXPECT_TRUE(is_connected(20));
  EXPECT_EQ(file_name(20), "out.txt");
  write_line(20, "first");
  write_line(20, "");
  write_line(20, " third ");
  close(20);
  EXPECT_FALSE(is_connected(20));
  EXPECT_EQ(slurp("out.txt"), "first\n\n third \n");
}

TEST_F(Units, ConnectKeepsExistingContentAndReadsLinesCountingThem) {
  spit("cards", "one\r\n\ntwo  \nlast without end");
  ASSERT_EQ(connect(5, "cards", Form::Formatted), 0);
  std::string line;
  const char* expected[] = {"one\r", "", "two  ", "last without end"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(read_line(5, line), Status::Ok) << i;
    EXPECT_EQ(line, expected[i]);
    EXPECT_EQ(line_number(5), i + 1);
  }
  EXPECT_EQ(read_line(5, line), Status::End);
  EXPECT_EQ(read_line(5, line), Status::End);
  EXPECT_EQ(line_number(5), 4);
}

TEST_F(Units, AppendPositionsAtTheEnd) {
  spit("listing", "old\n");
  ASSERT_EQ(connect(6, "listing", Form::Formatted, Position::Append), 0);
  write_line(6, "new");
  close_all();
  EXPECT_EQ(slurp("listing"), "old\nnew\n");
}

TEST_F(Units, RewindRestartsReadingAndTheLineCount) {
  spit("f", "a\nb\n");
  ASSERT_EQ(connect(7, "f", Form::Formatted), 0);
  std::string line;
  read_line(7, line);
  read_line(7, line);
  rewind(7);
  EXPECT_EQ(line_number(7), 0);
  ASSERT_EQ(read_line(7, line), Status::Ok);
  EXPECT_EQ(line, "a");
}

TEST_F(Units, EndFileCutsAtTheCurrentPosition) {
  spit("f", "keep\ndrop\ndrop too\n");
  ASSERT_EQ(connect(7, "f", Form::Formatted), 0);
  std::string line;
  ASSERT_EQ(read_line(7, line), Status::Ok);
  end_file(7);
  EXPECT_EQ(read_line(7, line), Status::End);
  write_line(7, "added");
  close(7);
  EXPECT_EQ(slurp("f"), "keep\nadded\n");
}

TEST_F(Units, AWriteMakesItsLineTheLastOfTheFile) {
  spit("f", "old 1\nold 2\nold 3\n");
  ASSERT_EQ(connect(7, "f", Form::Formatted), 0);
  write_line(7, "new");
  close(7);
  EXPECT_EQ(slurp("f"), "new\n");

  ASSERT_EQ(connect(7, "f", Form::Formatted), 0);
  write_line(7, "second");
  rewind(7);
  std::string line;
  ASSERT_EQ(read_line(7, line), Status::Ok);
  write_line(7, "after first");
  close(7);
  EXPECT_EQ(slurp("f"), "second\nafter first\n");
}

TEST_F(Units, WriteThenEndFileThenRewindReadsWhatWasWritten) {
  // The card feed's way with "Ftn_Unit_5": an old longer content is cut.
  spit("f", "stale 1\nstale 2\nstale 3\n");
  ASSERT_EQ(connect(5, "f", Form::Formatted), 0);
  write_line(5, "card");
  end_file(5);
  rewind(5);
  std::string line;
  ASSERT_EQ(read_line(5, line), Status::Ok);
  EXPECT_EQ(line, "card");
  EXPECT_EQ(read_line(5, line), Status::End);
}

TEST_F(Units, ReconnectClosesTheEarlierFile) {
  ASSERT_EQ(connect(8, "a", Form::Formatted), 0);
  write_line(8, "to a");
  ASSERT_EQ(connect(8, "b", Form::Formatted), 0);
  write_line(8, "to b");
  close_all();
  EXPECT_EQ(slurp("a"), "to a\n");
  EXPECT_EQ(slurp("b"), "to b\n");
}

TEST_F(Units, ConnectExistingDoesNotCreate) {
  EXPECT_EQ(connect_existing(9, "missing", Form::Formatted), ENOENT);
  EXPECT_FALSE(std::filesystem::exists("missing"));
  EXPECT_FALSE(is_connected(9));
}

TEST_F(Units, ConnectReportsFailures) {
  std::filesystem::create_directory("adir");
  EXPECT_EQ(connect(9, "adir", Form::Formatted), EISDIR);
  EXPECT_EQ(connect(9, "no/such/dir/f", Form::Formatted), ENOENT);
  EXPECT_FALSE(is_connected(9));
}

TEST_F(Units, ReadOnlyFileCanStillBeRead) {
  spit("ro", "x\n");
  std::filesystem::permissions("ro", std::filesystem::perms::owner_read);
  if (::access("ro", W_OK) == 0) GTEST_SKIP() << "running with root rights";
  ASSERT_EQ(connect(11, "ro", Form::Unformatted), 0);
  std::string line;
  EXPECT_EQ(read_line(11, line), Status::Ok);
}

TEST_F(Units, UnconnectedUnitDefaultsToFortFile) {
  write_line(44, "NO");
  EXPECT_EQ(file_name(44), "fort.44");
  close_all();
  EXPECT_EQ(slurp("fort.44"), "NO\n");

  spit("fort.12", "present\n");
  std::string line;
  ASSERT_EQ(read_line(12, line), Status::Ok);
  EXPECT_EQ(line, "present");
}

TEST_F(Units, StandardUnits) {
  EXPECT_EQ(file_name(5), "standard input");
  EXPECT_EQ(file_name(6), "standard output");
  ::testing::internal::CaptureStdout();
  write_line(6, "to stdout");
  flush(6);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "to stdout\n");
  EXPECT_FALSE(std::filesystem::exists("fort.6"));
}

TEST_F(Units, DefaultFileThatCannotBeCreatedAbortsNamingIt) {
  std::filesystem::create_directory("fort.30");  // in the way of the file
  ::testing::internal::CaptureStderr();
  try {
    write_line(30, "x");
    ADD_FAILURE() << "no RunEnd";
  } catch (const RunEnd& e) {
    EXPECT_EQ(e.exit_status, 134);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("fort.30"), std::string::npos) << err;
  EXPECT_NE(err.find(std::strerror(EISDIR)), std::string::npos) << err;
}

TEST_F(Units, UnitNumbersOutsideTheRangeAreRefused) {
  EXPECT_THROW(write_line(0, "x"), std::out_of_range);
  EXPECT_THROW(connect(101, "f", Form::Formatted), std::out_of_range);
}

// ---- Framed records ------------------------------------------------------

class Records : public Units {
 protected:
  void open_with(const std::string& bytes) {
    spit("data", bytes);
    ASSERT_EQ(connect(11, "data", Form::Unformatted), 0);
  }
};

TEST_F(Records, ReadsBigEndianWordsAndStopsAtTheEnd) {
  open_with(frame({1, 0xFFFFFFFEu, 0x01020304u}) + frame({7}));
  int32_t w[3] = {};
  int64_t len = 3;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(len, 3);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[1], -2);
  EXPECT_EQ(w[2], 0x01020304);
  len = 1;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[0], 7);
  len = 5;
  EXPECT_FALSE(read_record(11, w, len));
  EXPECT_EQ(len, 0);
}

TEST_F(Records, FewerWordsThanTheRecordHoldsSkipsTheRest) {
  open_with(frame({1, 2, 3, 4}) + frame({9}));
  int32_t w[4] = {};
  int64_t len = 2;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[1], 2);
  EXPECT_EQ(w[2], 0);  // nothing written past len
  len = 1;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[0], 9);
}

TEST_F(Records, ZeroOrNegativeLengthSkips) {
  open_with(frame({1, 2}) + frame({3}) + frame({4}));
  int32_t w[1] = {};
  int64_t len = 0;
  EXPECT_TRUE(read_record(11, w, len));
  len = -3;
  EXPECT_TRUE(read_record(11, w, len));
  EXPECT_TRUE(skip_record(11, len = 0));
  EXPECT_FALSE(skip_record(11, len = 0));
}

TEST_F(Records, SkipRecordAndEndOfFile) {
  open_with(frame({1, 2, 3}) + frame({5}));
  int64_t len = 99;
  ASSERT_TRUE(skip_record(11, len));
  int32_t w[1];
  len = 1;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[0], 5);
  len = 99;
  EXPECT_FALSE(skip_record(11, len));
  EXPECT_EQ(len, 0);
}

TEST_F(Records, EmptyFileIsAtItsEnd) {
  open_with("");
  int32_t w[1];
  int64_t len = 1;
  EXPECT_FALSE(read_record(11, w, len));
  EXPECT_EQ(len, 0);
}

TEST_F(Records, RewindReadsFromTheFirstRecordAgain) {
  open_with(frame({1}) + frame({2}));
  int32_t w[1];
  int64_t len = 1;
  read_record(11, w, len);
  read_record(11, w, len);
  rewind(11);
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[0], 1);
}

struct BrokenCase {
  const char* what;
  std::string bytes;
  int64_t len;
};

TEST_F(Records, BrokenRecordsFailKeepingLen) {
  const std::string good = body_of({1, 2});
  std::string huge;
  put_be(huge, 0xFFFFFFF0u);  // a corrupt length of almost 4 GiB
  huge += good;
  std::string mismatched;
  put_be(mismatched, 8);
  mismatched += good;
  put_be(mismatched, 12);
  const BrokenCase cases[] = {
      {"record shorter than asked", frame({1, 2}), 3},
      {"odd body length, short of a word", frame_bytes(good + "ab"), 3},
      {"body cut short", frame_bytes(good).substr(0, 9), 2},
      {"closing length missing", frame_bytes(good).substr(0, 12), 2},
      {"rest of a longer record cut", frame({1, 2, 3}).substr(0, 10), 1},
      {"closing length cut", frame_bytes(good).substr(0, 14), 1},
      {"opening length cut", std::string("\0\0", 2), 1},
      {"closing length differs", mismatched, 2},
      {"huge length, file ends", huge, 2},
      {"huge length, skipped", huge, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_for_tests();
    open_with(c.bytes);
    int32_t w[4] = {};
    int64_t len = c.len;
    EXPECT_FALSE(read_record(11, w, len));
    EXPECT_EQ(len, c.len);
  }
}

TEST_F(Records, BrokenRecordAfterAGoodOne) {
  open_with(frame({1}) + frame({2, 3}).substr(0, 10));
  int32_t w[2];
  int64_t len = 1;
  ASSERT_TRUE(read_record(11, w, len));
  len = 2;
  EXPECT_FALSE(read_record(11, w, len));
  EXPECT_EQ(len, 2);
  // The unit stays at the broken record: a second try fails the same way.
  EXPECT_FALSE(read_record(11, w, len));
  EXPECT_EQ(len, 2);
}

TEST_F(Records, ByteBodyNotAMultipleOfFourReadsItsWholeWords) {
  open_with(frame_bytes(body_of({5, 6}) + "xyz"));
  int32_t w[2];
  int64_t len = 2;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[1], 6);
}

}  // namespace
}  // namespace kestrel::units
