/*
 * Tests the unit table: numbered units connected to files, read and written by line, with rewind,
 * end_file, close and close_all, and the defaults for units never connected. The Units fixture
 * resets the table before and after each test in a fresh TempDir, so names are relative and no
 * test sees another's units. Several tests fix how writes relate to the position: a write makes
 * its line the file's last, and end_file cuts at the current position.
 */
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
  // A "\r" before the newline stays in the line, and a last line with no newline is still read.
  spit("cards", "one\r\n\ntwo  \nlast without end");
  ASSERT_EQ(connect(5, "cards", Form::Formatted), 0);
  std::string line;
  const char* expected[] = {"one\r", "", "two  ", "last without end"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(read_line(5, line), Status::Ok) << i;
    EXPECT_EQ(line, expected[i]);
    EXPECT_EQ(line_number(5), i + 1);
  }
  // End repeats and leaves the line count at 4.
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
  // Connecting keeps the content but starts at the beginning, so the first write drops all three
  // old lines.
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
  // Connecting unit 5 to a file takes the place of standard input.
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
  // The errno value is returned, and the unit stays unconnected.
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
  // With root rights the file stays writable, so the read-only case cannot be made.
  if (::access("ro", W_OK) == 0) GTEST_SKIP() << "running with root rights";
  ASSERT_EQ(connect(11, "ro", Form::Unformatted), 0);
  std::string line;
  EXPECT_EQ(read_line(11, line), Status::Ok);
}

TEST_F(Units, UnconnectedUnitDefaultsToFortFile) {
  // An unconnected unit writes to "fort.44", created on first write; reading unit 12 opens an
  // existing "fort.12".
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
  // A directory named "fort.30" blocks creating the default file, so the write ends the run with
  // 134 and names the file and the error.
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
  // Unit numbers 0 and 101 are refused with std::out_of_range.
  EXPECT_THROW(write_line(0, "x"), std::out_of_range);
  EXPECT_THROW(connect(101, "f", Form::Formatted), std::out_of_range);
}

}  // namespace
}  // namespace kestrel::units
