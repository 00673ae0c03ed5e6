/*
 * Tests the end of a run: termination_line builds the 104-column listing line for a program name
 * and status, exit_status_of maps a status to a process exit code, and xit and abort_run end the
 * run by throwing RunEnd carrying that code. The Xit fixture resets the unit table and connects
 * unit 6 to "listing" in a fresh TempDir before each test, so what xit writes there can be read
 * back; run() captures standard error around xit.
 */
#include "io/run_end.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "io/units.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

using kestrel::testing::slurp;
using kestrel::testing::TempDir;

// Negative statuses fill the line with stars, others with dashes, as the cases below show.
const std::string kStars72(72, '*');
const std::string kDashes72(72, '-');

struct LineCase {
  const char* name;
  int n;
  std::string expected;
};

// Layout: "0", 8 fill characters, "  END  ", the name padded or cut to 8, 72 fill, the status
// right-aligned in 8; -12345678 needs 9 columns and shows as eight stars.
TEST(TerminationLine, ColumnsByNameAndStatus) {
  const LineCase cases[] = {
      {"RECGET", -1, "0********  END  RECGET  " + kStars72 + "      -1"},
      {"KESTREL", 0, "0--------  END  KESTREL " + kDashes72 + "       0"},
      {"LONGERTHANEIGHT", 7,
       "0--------  END  LONGERTH" + kDashes72 + "       7"},
      {"AB", -101, "0********  END  AB      " + kStars72 + "    -101"},
      {"", 12345678, "0--------  END          " + kDashes72 + "12345678"},
      {"X", -12345678, "0********  END  X       " + kStars72 + "********"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = termination_line(c.name, c.n);
    EXPECT_EQ(line.size(), 104u);
    EXPECT_EQ(line, c.expected);
  }
}

// Statuses -1 through -100 give 134; zero, positive ones and those below -100 give 0.
TEST(TerminationLine, ExitStatusByClass) {
  const std::pair<int, int> cases[] = {{0, 0},       {5, 0},    {-1, 134},
                                       {-7, 134},    {-100, 134}, {-101, 0},
                                       {-99999, 0}};
  for (auto [n, status] : cases) EXPECT_EQ(exit_status_of(n), status) << n;
}

class Xit : public ::testing::Test {
 protected:
  void SetUp() override {
    units::reset_for_tests();
    ASSERT_EQ(units::connect(6, "listing", units::Form::Formatted), 0);
  }
  void TearDown() override { units::reset_for_tests(); }

  // Runs xit; the exit status it ended with, and its standard error in err.
  int run(std::string_view name, int n, std::string& err) {
    ::testing::internal::CaptureStderr();
    int status = -1;
    try {
      xit(name, n);
    } catch (const RunEnd& e) {
      status = e.exit_status;
    }
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  TempDir dir;
};

TEST_F(Xit, ErrorStatusWritesTheLineAndAborts) {
  units::write_line(6, "earlier line");
  std::string err;
  EXPECT_EQ(run("RECGET", -1, err), 134);
  EXPECT_EQ(slurp("listing"),
            "earlier line\n" + termination_line("RECGET", -1) + "\n");
  EXPECT_NE(err.find("RECGET"), std::string::npos) << err;
  EXPECT_NE(err.find("-1"), std::string::npos) << err;
  // xit flushes unit 6 into "listing" and closes it.
  EXPECT_FALSE(units::is_connected(6));  // written out and closed
}

TEST_F(Xit, BoundaryStatuses) {
  const std::pair<int, int> cases[] = {{-100, 134}, {-101, 0}, {0, 0}};
  for (auto [n, status] : cases) {
    SCOPED_TRACE(n);
    ASSERT_EQ(units::connect(6, "listing", units::Form::Formatted), 0);
    // Cuts "listing" to empty at its start, so each case reads only its own line.
    units::end_file(6);
    std::string err;
    EXPECT_EQ(run("KESTREL", n, err), status);
    EXPECT_EQ(slurp("listing"), termination_line("KESTREL", n) + "\n");
    // The abort notice for an error; a final condition has only its hint.
    EXPECT_EQ(err.find("run aborted") != std::string::npos, status != 0) << err;
    // The hint comes with every nonzero status, -101 too, though its exit status is 0.
    EXPECT_EQ(err.find("hint: ") != std::string::npos, n != 0) << err;
  }
}

TEST_F(Xit, ClosesEveryUnit) {
  // Unit 20 was never connected, so it writes to "fort.20"; xit closes it, flushing the buffered
  // line.
  units::write_line(20, "buffered");
  std::string err;
  run("JCLPNT", -4, err);
  EXPECT_FALSE(units::is_connected(20));
  EXPECT_EQ(slurp("fort.20"), "buffered\n");
}

// abort_run writes its message alone to standard error and adds no termination line to "listing".
TEST_F(Xit, AbortRunWritesOnlyTheNotice) {
  units::write_line(6, "kept");
  ::testing::internal::CaptureStderr();
  try {
    abort_run("REVERSE CALLED WITH INVALID NBYTES");
    ADD_FAILURE() << "no RunEnd";
  } catch (const RunEnd& e) {
    EXPECT_EQ(e.exit_status, 134);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "REVERSE CALLED WITH INVALID NBYTES\n");
  EXPECT_EQ(slurp("listing"), "kept\n");
}

}  // namespace
}  // namespace kestrel
