#include "run/termination.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "io/units.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

using kestrel::testing::slurp;
using kestrel::testing::TempDir;

const std::string kStars72(72, '*');
const std::string kDashes72(72, '-');

struct LineCase {
  const char* name;
  int n;
  std::string expected;
};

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

TEST(TerminationLine, ExitStatusFromTheTableElseByClass) {
  const struct {
    const char* routine;
    int n, status;
  } cases[] = {{"KESTREL", 0, 0},    {"KESTREL", -1, 134}, {"JCLPNT", -7, 134},
               {"KESTREL", -100, 134}, {"KESTREL", -101, 0}, {"KESTREL", -105, 0},
               {"NOSUCH", 5, 0},     {"NOSUCH", -7, 134},  {"NOSUCH", -99999, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(exit_status_of(c.routine, c.n), c.status) << c.routine << " " << c.n;
}

// Every named end is the routine and status its termination line shows,
// and reads back as itself.
TEST(TerminationLine, NamedEndsAreTheirRoutineAndStatus) {
  const struct {
    End end;
    const char* routine;
    int n;
  } cases[] = {{End::DeckDone, "KESTREL", 0},          {End::NoRecord, "KESTREL", -101},
               {End::DeckEndsInShadingCards, "KESTREL", -105},
               {End::TooManyLevels, "CONLS", -3},      {End::RecordTooLarge, "RECGET", -1},
               {End::BitCountBelow2, "PACCRN", -2},    {End::FileTheRunWrites, "JCLPNT", -8}};
  for (const auto& c : cases) {
    EXPECT_EQ(end_routine(c.end), c.routine);
    EXPECT_EQ(end_status(c.end), c.n);
    EXPECT_EQ(end_named(c.routine, c.n), c.end) << c.routine << " " << c.n;
  }
  EXPECT_EQ(end_named("KESTREL", -7), std::nullopt);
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
  // A routine below stops the run with `end`; the run's end then ends it.
  // The exit status, and its standard error in err.
  int stop(End end, const std::string& notice, std::string& err) {
    ::testing::internal::CaptureStderr();
    int status = -1;
    try {
      stop_run(end, notice);
    } catch (const RunStop& s) {
      try {
        end_stopped_run(s);
      } catch (const RunEnd& e) {
        status = e.exit_status;
      }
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
  EXPECT_FALSE(units::is_connected(6));  // written out and closed
}

TEST_F(Xit, BoundaryStatuses) {
  const std::pair<int, int> cases[] = {{-100, 134}, {-101, 0}, {0, 0}};
  for (auto [n, status] : cases) {
    SCOPED_TRACE(n);
    ASSERT_EQ(units::connect(6, "listing", units::Form::Formatted), 0);
    units::end_file(6);
    std::string err;
    EXPECT_EQ(run("KESTREL", n, err), status);
    EXPECT_EQ(slurp("listing"), termination_line("KESTREL", n) + "\n");
    // The abort notice for an error; a final condition has only its hint.
    EXPECT_EQ(err.find("run aborted") != std::string::npos, status != 0) << err;
    EXPECT_EQ(err.find("hint: ") != std::string::npos, n != 0) << err;
  }
}

// A routine below the run's end stops the run by name; the run's end then
// writes the termination line of that name, as xit would have.
TEST_F(Xit, AStopIsEndedAsXitEndsIt) {
  units::write_line(6, "the routine's own line");
  std::string err;
  EXPECT_EQ(stop(End::RecordTooLarge, "", err), 134);
  EXPECT_EQ(slurp("listing"),
            "the routine's own line\n" + termination_line("RECGET", -1) + "\n");
  EXPECT_NE(err.find("run aborted by RECGET with status -1"), std::string::npos) << err;
}

// An unpacking error has no termination line: its notice, then the hints.
TEST_F(Xit, AnUnpackStopAbortsWithItsNotice) {
  std::string err;
  EXPECT_EQ(stop(End::UnpackError, "RECUP2: a bit field out of range", err), 134);
  EXPECT_EQ(err.rfind("RECUP2: a bit field out of range\nhint: ", 0), 0u) << err;
  EXPECT_EQ(slurp("listing"), "");
}

TEST_F(Xit, ClosesEveryUnit) {
  units::write_line(20, "buffered");
  std::string err;
  run("JCLPNT", -4, err);
  EXPECT_FALSE(units::is_connected(20));
  EXPECT_EQ(slurp("fort.20"), "buffered\n");
}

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
