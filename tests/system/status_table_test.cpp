// The status table against the table of exit statuses in the manual page
// kestrel(1) and against the exit status each class of status gives.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "io/ends.h"
#include "run/termination.h"
#include "io/status_table.h"

namespace kestrel {
namespace {

// A row of the page's column list, as mdoc source:
// ".It \-1, \-2 Ta PACCRN Ta 134 Ta condition".
std::string status_text(int n) {
  return n < 0 ? "\\-" + std::to_string(-n) : std::to_string(n);
}

std::string mdoc_text(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '"' ? std::string("\\(dq") : std::string(1, c);
  return out;
}

std::string row_text(const StatusRow& r) {
  std::string status;
  if (r.when == When::CardReadError || r.when == When::UnpackError) status = "(none)";
  else if (r.hi == r.lo) status = status_text(r.hi);
  else if (r.hi - r.lo == 1) status = status_text(r.hi) + ", " + status_text(r.lo);
  else status = status_text(r.hi) + " to " + status_text(r.lo);
  std::string routine = r.routine.empty() ? "\\&" : std::string(r.routine);
  return ".It " + status + " Ta " + routine + " Ta " + std::to_string(r.exit_status) +
         " Ta " + mdoc_text(r.condition);
}

std::vector<std::string> manual_rows() {
  std::ifstream in(KESTREL_SOURCE_DIR "/docs/man/kestrel.1");
  std::vector<std::string> rows;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line == ".It Em Status Ta Em Routine Ta Em Exit Ta Em Condition") {
      inside = true;
      continue;
    }
    if (inside && !line.starts_with(".It ")) break;
    if (inside) rows.push_back(line);
  }
  return rows;
}

TEST(StatusTable, TheManualPageTableIsTheProgramsTable) {
  std::vector<std::string> table;
  for (const StatusRow& r : status_table())
    if (r.when == When::Ended || r.when == When::CardReadError || r.when == When::UnpackError)
      table.push_back(row_text(r));
  EXPECT_EQ(manual_rows(), table);
}

TEST(StatusTable, ExitStatusesAreThoseOfTheStatusClasses) {
  for (const StatusRow& r : status_table()) {
    if (r.when != When::Ended) continue;
    for (int n = r.lo; n <= r.hi; ++n) {
      // The class of the status: 134 from -1 to -100, 0 otherwise.
      EXPECT_EQ(r.exit_status, (n >= 0 || n < -100) ? 0 : 134) << r.routine << " " << n;
      EXPECT_EQ(exit_status_of(r.routine, n), r.exit_status) << r.routine << " " << n;
      EXPECT_EQ(ending_row(r.routine, n), &r);
    }
    if (r.exit_status != 0 || r.hi != 0) {
      EXPECT_FALSE(r.hint.empty()) << r.routine << " " << r.hi;
    }
  }
}

}  // namespace
}  // namespace kestrel
