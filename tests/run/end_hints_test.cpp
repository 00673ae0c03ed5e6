// Every hint of the table of ends, filled at the end of a run: words for
// every status, no placeholder left unfilled.
#include "run/end_hints.h"

#include <gtest/gtest.h>

#include "io/ends.h"
#include "io/units.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

TEST(RunEndHints, EveryEndingStatusHasAFilledHint) {
  testing::TempDir dir;
  units::reset_for_tests();
  for (const EndRow& row : end_table()) {
    if (row.routine.empty()) continue;
    SCOPED_TRACE(std::string(row.routine) + " " + std::to_string(row.status));
    const std::string h = end_hints(row.routine, row.status);
    if (row.hint.empty()) {
      EXPECT_EQ(h, "");
      continue;
    }
    EXPECT_TRUE(h.starts_with("hint: ")) << h;
    EXPECT_TRUE(h.ends_with("\n")) << h;
    EXPECT_EQ(h.find('{'), std::string::npos) << h;
  }
  EXPECT_EQ(card_read_error_hints().find('{'), std::string::npos);
  EXPECT_EQ(unpack_error_hints().find('{'), std::string::npos);
  EXPECT_NE(unpack_error_hints().find("kestrel-rec dump fort.11"), std::string::npos);
  EXPECT_EQ(end_hints("NOBODY", -9), "");
}

}  // namespace
}  // namespace kestrel
