// The table of ends against the table of exit statuses in the manual page
// kestrel(1) and against the exit status each class of status gives.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "io/ends.h"
#include "run/termination.h"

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

// One row of the page for each run of ends that differ only in a status
// following on from the last ("\-1, \-2": PACCRN's two bit counts).
struct PageRow {
  const EndRow* first;
  int hi, lo;
};

std::vector<PageRow> page_rows() {
  std::vector<PageRow> rows;
  for (const EndRow& r : end_table()) {
    if (!rows.empty()) {
      PageRow& last = rows.back();
      const EndRow& f = *last.first;
      if (!r.routine.empty() && f.routine == r.routine && r.status == last.lo - 1 &&
          f.condition == r.condition && f.exit_status == r.exit_status && f.hint == r.hint) {
        last.lo = r.status;
        continue;
      }
    }
    rows.push_back({&r, r.status, r.status});
  }
  return rows;
}

std::string row_text(const PageRow& p) {
  const EndRow& r = *p.first;
  std::string status;
  if (r.routine.empty()) status = "(none)";
  else if (p.hi == p.lo) status = status_text(p.hi);
  else if (p.hi - p.lo == 1) status = status_text(p.hi) + ", " + status_text(p.lo);
  else status = status_text(p.hi) + " to " + status_text(p.lo);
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
  for (const PageRow& p : page_rows()) table.push_back(row_text(p));
  EXPECT_EQ(manual_rows(), table);
}

TEST(StatusTable, ExitStatusesAreThoseOfTheStatusClasses) {
  for (const EndRow& r : end_table()) {
    if (r.routine.empty()) {
      EXPECT_EQ(r.exit_status, 134);
      EXPECT_FALSE(r.hint.empty());
      continue;
    }
    const int n = r.status;
    // The class of the status: 134 from -1 to -100, 0 otherwise.
    EXPECT_EQ(r.exit_status, (n >= 0 || n < -100) ? 0 : 134) << r.routine << " " << n;
    EXPECT_EQ(exit_status_of(r.routine, n), r.exit_status) << r.routine << " " << n;
    EXPECT_EQ(end_named(r.routine, n), r.end);
    if (r.exit_status != 0 || n != 0) {
      EXPECT_FALSE(r.hint.empty()) << r.routine << " " << n;
    }
  }
}

}  // namespace
}  // namespace kestrel
