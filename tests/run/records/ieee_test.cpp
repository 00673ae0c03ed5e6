/*
 * Tests the narrowing of binary64 values to binary32, by ieeeup over a buffer and by decodr2 for
 * one value. The input is held as two host words, high half first. The fraction is cut, not
 * rounded, and values too small for binary32 become zero. Exponent fields of 1152 and above end
 * the run with status 134 and an overflow line that names the routine.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "record_fixture.h"
#include "records/binary64.h"

namespace kestrel {
namespace {

using testing_records::RecordsTest;
using testing_records::run_end_status;

// A binary64 value as the reader holds it: two host words, high half first.
struct Pair {
  int32_t w[2];
};
Pair pair_of(uint64_t bits) {
  // The high 32 bits go in w[0], so the sign and exponent are in the first word.
  return {{static_cast<int32_t>(bits >> 32), static_cast<int32_t>(bits)}};
}
Pair pair_of(double x) { return pair_of(std::bit_cast<uint64_t>(x)); }
// field is the raw biased exponent: 1023 is 2^0, and 896 and 1151 map to the binary32 exponent
// fields 0 and 255.
uint64_t with_exponent(int field, uint64_t fraction = 0, bool negative = false) {
  return (uint64_t{negative} << 63) | (uint64_t(field) << 52) | fraction;
}

struct ConvCase {
  const char* what;
  uint64_t in;
  uint32_t out;  // binary32 bit pattern
};

TEST(Ieeeup, ConvertsByTruncatingTheFraction) {
  // For "truncated", fraction bits 29, 28 and 0 shifted right by 29 leave 1, which gives
  // 0x3F800001; the dropped bits would have rounded up.
  const ConvCase cases[] = {
      {"one", std::bit_cast<uint64_t>(1.0), 0x3F800000u},
      {"minus 2.5", std::bit_cast<uint64_t>(-2.5), 0xC0200000u},
      {"zero", 0, 0},
      {"negative zero", std::bit_cast<uint64_t>(-0.0), 0},
      // 1 + 2^-23 + 2^-24 + 2^-52 would round up; it is cut to 1 + 2^-23.
      {"truncated", with_exponent(1023, (1ull << 29) | (1ull << 28) | 1), 0x3F800001u},
      {"negative truncated", with_exponent(1023, (1ull << 28), true), 0xBF800000u},
      {"field 1151: all-ones exponent", with_exponent(1151, 0), 0x7F800000u},
      {"field 1151 with fraction", with_exponent(1151, 1ull << 51), 0x7FC00000u},
      {"field 896: exponent 0", with_exponent(896, 1ull << 51), 0x00400000u},
      {"field 895: underflow", with_exponent(895, 1ull << 51), 0},
      {"negative underflow loses its sign", with_exponent(100, 5, true), 0},
      {"field 896, no fraction left, negative", with_exponent(896, 1, true), 0},
  };
  for (const auto& c : cases) {
    Pair p = pair_of(c.in);
    float x = 12345.f;
    ieeeup(1, &x, p.w);
    EXPECT_EQ(std::bit_cast<uint32_t>(x), c.out) << c.what;
  }
}

TEST(Ieeeup, ClearsNegativeZerosInTheBuffer) {
  Pair p[2] = {pair_of(-0.0), pair_of(-1.0)};
  float x[2];
  // ieeeup also writes its input: the negative zero's high word is cleared in place, while -1.0
  // keeps 0xBFF00000.
  ieeeup(2, x, p[0].w);
  EXPECT_EQ(p[0].w[0], 0);
  EXPECT_EQ(static_cast<uint32_t>(p[1].w[0]), 0xBFF00000u);  // untouched
  EXPECT_EQ(x[1], -1.0f);
}

TEST(Decodr2, KeepsTheSignOfAZeroResult) {
  Pair p = pair_of(with_exponent(896, 1, true));
  float x = 1;
  // Unlike ieeeup, decodr2 keeps the sign when a negative value truncates to zero at field 896.
  decodr2(p.w, x);
  EXPECT_EQ(std::bit_cast<uint32_t>(x), 0x80000000u);
  Pair z = pair_of(-0.0);  // a true negative zero is cleared first
  decodr2(z.w, x);
  EXPECT_EQ(std::bit_cast<uint32_t>(x), 0u);
  EXPECT_EQ(z.w[0], 0);
  Pair t = pair_of(with_exponent(1023, (1ull << 29) - 1));
  decodr2(t.w, x);
  EXPECT_EQ(x, 1.0f);  // truncated, not rounded
}

TEST_F(RecordsTest, MagnitudesFrom2To129AbortTheRun) {
  for (uint64_t bits : {with_exponent(1152), with_exponent(2047),
                        with_exponent(2047, 1), with_exponent(1200, 0, true)}) {
    SetUp();
    // A good value comes first, so the overflow is met at the buffer's second element.
    Pair p[2] = {pair_of(1.0), pair_of(bits)};
    float x[2];
    EXPECT_EQ(run_end_status([&] { ieeeup(2, x, p[0].w); }), 134);
    EXPECT_EQ(listing(), std::vector<std::string>{
                             "0 *** ERROR *** IEEEUP: IEEE 32-BIT OVERFLOW."});
    SetUp();
    EXPECT_EQ(run_end_status([&] { decodr2(p[1].w, x[0]); }), 134);
    EXPECT_EQ(listing(), std::vector<std::string>{
                             "0 *** ERROR *** DECODR2: IEEE 32-BIT OVERFLOW."});
  }
}

}  // namespace
}  // namespace kestrel
