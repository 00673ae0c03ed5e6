// Levels of one value: all but one left out of CONPACK's area map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contour/coincident_levels.h"
#include "support/recording.h"

namespace kestrel {
namespace {

const char* kPai = "CPSETI(\"PAI - PARAMETER ARRAY INDEX\",";
const char* kAia = "CPSETI(\"AIA - AREA IDENTIFIER ABOVE LEVEL\",";
const char* kAib = "CPSETI(\"AIB - AREA IDENTIFIER BELOW LEVEL\",";

std::string call(const char* head, int v) { return head + std::to_string(v) + ")"; }
std::vector<std::string> left_out(int i) {
  return {call(kPai, i), call(kAia, 0), call(kAib, 0)};
}
std::vector<std::string> below(int i, int id) { return {call(kPai, i), call(kAib, id)}; }

struct Case {
  const char* what;
  std::vector<float> clv;
  std::vector<std::vector<std::string>> expected;
};

TEST(CoincidentLevels, LeavesAllButOneOutOfTheAreaMap) {
  const Case cases[] = {
      {"all different", {-5, 0, 5, 10}, {}},
      {"a pair", {0, 5, 5, 10}, {left_out(2), below(3, 2)}},
      {"a run of three", {1, 2, 2, 2, 3}, {left_out(2), left_out(3), below(4, 2)}},
      {"two runs", {0, 0, 7, 7}, {left_out(1), below(2, 1), left_out(3), below(4, 3)}},
      {"apart", {5, 10, 5}, {left_out(1)}},
      {"one level", {0}, {}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ncarg::recording::reset();
    separate_coincident_levels(c.clv);
    std::vector<std::string> expected;
    for (const auto& part : c.expected) expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(ncarg::recording::calls(), expected);
  }
}

}  // namespace
}  // namespace kestrel
