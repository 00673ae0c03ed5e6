// The status table against the README's table of exit statuses and
// against the exit status each class of status gives.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "io/run_end.h"
#include "io/status_table.h"

namespace kestrel {
namespace {

// "−3" with the typographic minus the README uses.
std::string status_text(int n) {
  return n < 0 ? "\u2212" + std::to_string(-n) : std::to_string(n);
}

std::string row_text(const StatusRow& r) {
  std::string status;
  if (r.when == When::CardReadError || r.when == When::UnpackError) status = "(none)";
  else if (r.hi == r.lo) status = status_text(r.hi);
  else if (r.hi - r.lo == 1) status = status_text(r.hi) + ", " + status_text(r.lo);
  else status = status_text(r.hi) + " to " + status_text(r.lo);
  return "| " + status + " | " + std::string(r.routine) + (r.routine.empty() ? "| " : " | ") +
         std::string(r.condition) + " | " + std::to_string(r.exit_status) + " |";
}

std::vector<std::string> readme_rows() {
  std::ifstream in(KESTREL_SOURCE_DIR "/README.md");
  std::vector<std::string> rows;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("| Status | Routine | Condition | Exit |")) {
      inside = true;
      std::getline(in, line);  // |---|
      continue;
    }
    if (inside && !line.starts_with("|")) break;
    if (inside) rows.push_back(line);
  }
  return rows;
}

TEST(StatusTable, TheReadmeTableIsTheProgramsTable) {
  std::vector<std::string> table;
  for (const StatusRow& r : status_table())
    if (r.when == When::Ended || r.when == When::CardReadError || r.when == When::UnpackError)
      table.push_back(row_text(r));
  EXPECT_EQ(readme_rows(), table);
}

TEST(StatusTable, ExitStatusesAreThoseOfTheStatusClasses) {
  for (const StatusRow& r : status_table()) {
    if (r.when != When::Ended) continue;
    for (int n = r.lo; n <= r.hi; ++n) {
      EXPECT_EQ(r.exit_status, exit_status_of(n)) << r.routine << " " << n;
      EXPECT_EQ(ending_row(r.routine, n), &r);
    }
    if (r.exit_status != 0 || r.hi != 0) {
      EXPECT_FALSE(r.hint.empty()) << r.routine << " " << r.hi;
    }
  }
}

}  // namespace
}  // namespace kestrel
