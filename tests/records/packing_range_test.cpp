// Values that would wipe out the packing range: found where a huge value
// crushes the rest of a record into one code, left alone where packing is
// merely coarse or the density stores values as they are.
#include "records/packing_range.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kestrel::packing_wipe_out;

// One record checked at one density: refused says whether packing_wipe_out reports a finding, and
// position and count, which default to 0, are compared only when it does.
struct Case {
  const char* what;
  std::vector<double> values;
  int npack;
  bool refused;
  std::size_t position = 0, count = 0;
};

// Position is the zero-based index of the first wiping value and count is how many the record
// holds. Markers of both signs count together: the third case gives position 0 and count 2.
// Densities 0 and 1 never refuse, and -2 acts as 2.
const Case kCases[] = {
    {"a missing-value marker among small values", {1, 2, 1e38, 3}, 2, true, 2, 1},
    {"several markers, the first named", {1e38, 1, 2, 1e38, 3}, 4, true, 0, 2},
    {"markers of both signs", {-1e38, 1, 2, 1e38, 3}, 2, true, 0, 2},
    {"markers as most of the record", {1e38, 1e38, 1e38, 1, 2}, 2, true, 0, 3},
    {"a spike at coarse density crushes the rest", {0, 0.5, 1, 100}, 32, true, 3, 1},
    {"the same spike at density 2 is resolved", {0, 0.5, 1, 100}, 2, false},
    {"density 1 keeps anything", {1, 2, 1e38, 3}, 1, false},
    {"density 0 keeps anything", {1, 2, 1e38, 3}, 0, false},
    {"negative densities count as positive", {1, 2, 1e38, 3}, -2, true, 2, 1},
    {"coarse but even data", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 32, false},
    {"a constant record with one spike loses nothing", {5, 5, 5, 1e38}, 2, false},
    {"a constant record", {5, 5, 5}, 2, false},
    {"an empty record", {}, 2, false},
};

class PackingRange : public ::testing::TestWithParam<Case> {};

TEST_P(PackingRange, FindsTheValuesThatWipeOutTheRest) {
  const Case& c = GetParam();
  const auto w = packing_wipe_out(c.values, c.npack);
  ASSERT_EQ(w.has_value(), c.refused) << c.what;
  if (!w) return;
  EXPECT_EQ(w->position, c.position) << c.what;
  EXPECT_EQ(w->count, c.count) << c.what;
  // The reported value must be the record's own value at the reported position.
  EXPECT_EQ(w->value, c.values[c.position]);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackingRange, ::testing::ValuesIn(kCases));

TEST(PackingRangeText, NamesThePositionFromOne) {
  const std::vector<double> v{1, 2, 1e38, 3};
  // The text counts positions from one, so index 2 becomes "position 3". Only the first 78
  // characters are compared, leaving the rest of the message free.
  EXPECT_EQ(kestrel::packing_wipe_out_text(v, 2).value().substr(0, 78),
            "position 3: the value 1e+38 would wipe out the packing range at density 2 (its");
}

}  // namespace
