// Levels of one value: all but one left out of CONPACK's area map.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "contour/coincident_levels.h"
#include "graphics/ncarg.h"
#include "support/recording.h"

namespace kestrel {
namespace {

// The area identifiers above and below one level as CONPACK holds them.
struct Ids {
  int aia, aib;
  bool operator==(const Ids&) const = default;
};
void PrintTo(const Ids& i, std::ostream* os) { *os << "{" << i.aia << "," << i.aib << "}"; }

// Identifiers no level keeps unless the routine leaves it alone.
Ids untouched(int i) { return {100 + i, 200 + i}; }

std::vector<Ids> ids_held(int n) {
  std::vector<Ids> out;
  for (int i = 1; i <= n; ++i) {
    ncarg::cpseti("PAI", i);
    out.push_back({ncarg::cpgeti("AIA"), ncarg::cpgeti("AIB")});
  }
  return out;
}

constexpr Ids kLeftOut{0, 0};
// The last of a run: below it, the area below the run's first level.
Ids below(int i, int id) { return {untouched(i).aia, id}; }

struct Case {
  const char* what;
  std::vector<float> clv;
  std::vector<Ids> expected;
};

TEST(CoincidentLevels, LeavesAllButOneOutOfTheAreaMap) {
  const Ids u1 = untouched(1), u2 = untouched(2), u3 = untouched(3), u4 = untouched(4),
            u5 = untouched(5);
  const Case cases[] = {
      {"all different", {-5, 0, 5, 10}, {u1, u2, u3, u4}},
      {"a pair", {0, 5, 5, 10}, {u1, kLeftOut, below(3, 2), u4}},
      {"a run of three", {1, 2, 2, 2, 3}, {u1, kLeftOut, kLeftOut, below(4, 2), u5}},
      {"two runs", {0, 0, 7, 7}, {kLeftOut, below(2, 1), kLeftOut, below(4, 3)}},
      {"apart", {5, 10, 5}, {kLeftOut, u2, u3}},
      {"one level", {0}, {u1}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ncarg::recording::reset();
    const int n = static_cast<int>(c.clv.size());
    // One level past the list, which the routine must not reach either.
    for (int i = 1; i <= n + 1; ++i) {
      ncarg::cpseti("PAI", i);
      ncarg::recording::preset_cp_int("AIA", untouched(i).aia);
      ncarg::recording::preset_cp_int("AIB", untouched(i).aib);
    }
    separate_coincident_levels(c.clv);
    std::vector<Ids> expected = c.expected;
    expected.push_back(untouched(n + 1));
    EXPECT_EQ(ids_held(n + 1), expected);
  }
}

}  // namespace
}  // namespace kestrel
