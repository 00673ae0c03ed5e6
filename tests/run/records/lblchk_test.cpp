/*
 * Tests lblchk, which takes an eight-word record label (kind, step, name, level, two dimensions, a
 * zero word here, density). It returns the density's magnitude, the value count and the record
 * length in host words. Huge dimensions must not wrap. A density above 32 or a negative dimension
 * ends the run with status 134 and lists the label.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "record_fixture.h"
#include "records/host.h"
#include "records/label.h"
#include "records/nc4to8.h"

namespace kestrel {
namespace {

using testing_records::RecordsTest;
using testing_records::run_end_status;

struct Label8 {
  int32_t w[8];
};

Label8 label(const char* kind, int32_t lx, int32_t ly, int32_t npack) {
  return {{nc4to8(kind), 7, nc4to8("TEMP"), 500, lx, ly, 0, npack}};
}

struct CountCase {
  const char* kind;
  int32_t lx, ly, npack;
  int64_t lwds, lr;  // value count; record length in host words
};

TEST(Lblchk, CountsAndLengthsForEveryLayout) {
  // At density 0 each value is one binary32 word and the label 16 host words, so 5 by 3 gives 15 +
  // 16. At density 1 values and label are 64-bit words counted twice, 2 * (15 + 8). Packed GRID
  // records count 10 words beyond the codes and SPEC 11, matching their empty data records of 16
  // and 24 bytes.
  const CountCase cases[] = {
      {"GRID", 128, 1, 4, 128, 2 * (32 + 10)},  // 4 codes per packed word
      {"GRID", 128, 1, -4, 128, 2 * (32 + 10)},
      {"GRID", 5, 3, 0, 15, 15 + 16},           // binary32 words
      {"GRID", 5, 3, 1, 15, 2 * (15 + 8)},
      {"CHAR", 5, 3, 0, 15, 2 * (15 + 8)},      // 8 characters per value
      {"LABL", 99, 99, 1, 10, 2 * (10 + 8)},
      {"LABL", 0, 0, 0, 10, 10 + 16},
      {"SPEC", 4, 2, 2, 16, 2 * (8 + 11)},      // 15 codes, 2 per word
      {"FOUR", 3, 2, 3, 12, 2 * (6 + 10)},
      {"GRID", 7, 1, 7, 7, 2 * (2 + 10)},       // 6 per word with 9 bits
      {"GRID", 0, 1, 4, 0, 2 * 10},             // 16-byte data record
      {"SPEC", 0, 1, 4, 0, 2 * 11},             // 24-byte data record
      {"GRID", 33, 1, 32, 33, 2 * (2 + 10)},    // 32 codes of 2 bits
      {"GRID", 2147483647, 2147483647, 0,       // no wrap in 64 bits
       int64_t{2147483647} * 2147483647, int64_t{2147483647} * 2147483647 + 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " npack " + std::to_string(c.npack));
    Label8 l = label(c.kind, c.lx, c.ly, c.npack);
    int64_t LR = -1, LWDS = -1;
    int NPACK = -1;
    lblchk(LR, LWDS, NPACK, l.w);
    // The density's sign is dropped, so -4 lays out as 4.
    EXPECT_EQ(NPACK, std::abs(c.npack));
    EXPECT_EQ(LWDS, c.lwds);
    EXPECT_EQ(LR, c.lr);
  }
}

TEST(Lblchk, LengthsOfHugeLabelsSaturateInsteadOfWrapping) {
  for (const char* kind : {"SPEC", "FOUR", "CHAR", "GRID"})
    for (int32_t npack : {0, 1, 2, 32}) {
      Label8 l = label(kind, INT32_MAX, INT32_MAX, npack);
      int64_t LR = 0, LWDS = 0;
      int NPACK = 0;
      lblchk(LR, LWDS, NPACK, l.w);
      // A wrapped product would turn negative or tiny; the loose bound LR > LWDS / 32, with both
      // positive, catches that.
      EXPECT_GT(LR, LWDS / 32) << kind << " " << npack;
      EXPECT_GT(LWDS, 0);
    }
}

TEST_F(RecordsTest, DensityAbove32EndsTheRunWithTheLabelLine) {
  const struct {
    int32_t npack;
    const char* line;
  } cases[] = {
      {33, " GRID         7  TEMP   500     4     1     0    33"},
      {-33, " GRID         7  TEMP   500     4     1     0   -33"},
      {INT32_MIN, " GRID         7  TEMP   500     4     1     0******"},
  };
  for (const auto& c : cases) {
    SetUp();
    // Each label word fills a fixed field of the line; a density too wide for its six columns,
    // such as INT32_MIN, prints as stars.
    Label8 l = label("GRID", 4, 1, c.npack);
    int64_t LR, LWDS;
    int NPACK;
    EXPECT_EQ(run_end_status([&] { lblchk(LR, LWDS, NPACK, l.w); }), 134);
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.line);
    EXPECT_EQ(lines[1], termination_line("LBLCHK", -1));
  }
}

TEST_F(RecordsTest, NegativeDimensionIsACorruptLabel) {
  for (auto [lx, ly] : {std::pair{-1, 1}, std::pair{4, -2}, std::pair{INT32_MIN, INT32_MIN}}) {
    SetUp();
    Label8 l = label("GRID", lx, ly, 2);
    int64_t LR, LWDS;
    int NPACK;
    // The listing then holds three lines: the label line, the negative-dimension notice, and the
    // termination line of LBLCHK with status -1.
    EXPECT_EQ(run_end_status([&] { lblchk(LR, LWDS, NPACK, l.w); }), 134);
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], " *** LBLCHK: NEGATIVE DIMENSION IN RECORD LABEL ***");
    EXPECT_EQ(lines[2], termination_line("LBLCHK", -1));
  }
}

}  // namespace
}  // namespace kestrel
