// amean2, gmean2 and ismin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driver/field.h"

namespace kestrel {
namespace {

// A(i, j) = 10 i + j in a 4 x 3 array (leading dimension 4).
std::vector<float> grid4x3() {
  std::vector<float> a;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) a.push_back(10.f * i + j);
  return a;
}

TEST(Amean2, MeanOverTheBlockLeftByTheOffsets) {
  const auto a = grid4x3();
  EXPECT_FLOAT_EQ(amean2(a.data(), 4, 3, 0, 0), 27.f);   // 10*2.5 + 2
  EXPECT_FLOAT_EQ(amean2(a.data(), 4, 3, 1, 0), 22.f);   // i = 1..3
  EXPECT_FLOAT_EQ(amean2(a.data(), 4, 3, 2, 1), 16.5f);  // i = 1..2, j = 1..2
  EXPECT_EQ(amean2(a.data(), 4, 3, 4, 0), 0.f);          // empty block
}

TEST(Amean2, LargeSumsKeepTheirSmallTerms) {
  // A single-precision running sum would stay at 1e8 and lose the ones.
  std::vector<float> a(1001, 1.f);
  a[0] = 1.0e8f;
  EXPECT_FLOAT_EQ(amean2(a.data(), 1001, 1, 0, 0), (1.0e8f + 1000.f) / 1001.f);
}

TEST(Means, LeaveMissingAndNonFiniteValuesOut) {
  const std::vector<float> a = {2.f, 1.0e38f, NAN, 8.f, INFINITY, -INFINITY};
  EXPECT_FLOAT_EQ(amean2(a.data(), 6, 1, 0, 0), 5.f);
  EXPECT_FLOAT_EQ(gmean2(a.data(), 6, 1, 0, 0), 4.f);
  EXPECT_EQ(amean2(a.data() + 1, 2, 1, 0, 0), 0.f);  // no data value
  EXPECT_EQ(gmean2(a.data() + 1, 2, 1, 0, 0), 0.f);
}

TEST(Gmean2, GeometricMeanOverTheBlock) {
  const std::vector<float> a = {1.f, 100.f, 4.f, 9.f};  // 2 x 2
  EXPECT_FLOAT_EQ(gmean2(a.data(), 2, 2, 0, 0), std::sqrt(std::sqrt(3600.f)));
  EXPECT_FLOAT_EQ(gmean2(a.data(), 2, 2, 0, 1), 10.f);  // first column
  EXPECT_FLOAT_EQ(gmean2(a.data(), 2, 2, 1, 0), 2.f);   // first row: 1, 4
}

struct IsminCase {
  std::vector<float> a;
  int n, inc, index;
};

TEST(Ismin, IndexOfTheFirstSmallest) {
  const IsminCase cases[] = {
      {{5.f}, 0, 1, 0},
      {{5.f}, -3, 1, 0},
      {{5.f}, 1, 1, 1},
      {{3.f, 1.f, 2.f, 1.f}, 4, 1, 2},   // ties: the first wins
      {{3.f, 1.f, 2.f, 0.f}, 4, 2, 3},   // 3, 2: index 3
      {{3.f, 1.f, 2.f, 0.f}, 3, 1, 2},   // N bounds the index
      {{0.f, -1.f, -1.f}, 3, 1, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(ismin(c.n, c.a.data(), c.inc), c.index);
}

}  // namespace
}  // namespace kestrel
