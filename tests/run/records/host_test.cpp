/*
 * Checks the host facts the record reader assumes: little-endian byte order, 32-bit words, IEEE
 * reals, four characters packed into one word in memory order, the four-byte swap, and the table
 * that gives each label word its word of the body.
 */
#include "records/host.h"

#include <gtest/gtest.h>

#include <cstring>

#include "record_fixture.h"
#include "records/label.h"
#include "records/nc4to8.h"
#include "records/real_format.h"

namespace kestrel {
namespace {

using testing_records::RecordsTest;
using testing_records::run_end_status;

TEST(Host, TheTargetIsLittleEndianWith32BitWordsAndIeeeReals) {
  EXPECT_TRUE(lendian());
  EXPECT_EQ(me32o64(), 2);
  EXPECT_EQ(inteflt(), 1);
  EXPECT_EQ(host_real_format(), RealFormat::IeeeLowFirst);
  EXPECT_NO_THROW(check_host());
  EXPECT_EQ(machtyp.MACHINE, 2);
  EXPECT_EQ(machtyp.INTSIZE, 1);
}

TEST(Host, NameWordHoldsTheCharactersInMemoryOrder) {
  const struct {
    const char* text;
    const char* bytes;
  } cases[] = {{"SPEC", "SPEC"}, {"  -1", "  -1"}, {"AB", "AB  "},
               {"NEXTWORD", "NEXT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Short text is padded with blanks ("AB" gives "AB  "), and longer text keeps its first four
    // characters ("NEXTWORD" gives "NEXT").
    const int32_t w = nc4to8(c.text);
    EXPECT_EQ(std::memcmp(&w, c.bytes, 4), 0);
  }
  EXPECT_NE(nc4to8("SPEC"), nc4to8("SPEc"));
}

TEST(Host, ReverseSwapsTheFourBytesOfAWord) {
  int32_t w = 0x01020304;
  reverse(w, 4);
  EXPECT_EQ(w, 0x04030201);
}

TEST_F(RecordsTest, ReverseRefusesAnyOtherByteCount) {
  for (int n : {0, 2, 8}) {
    int32_t w = 7;
    // Any count but 4 ends the run with exit status 134.
    EXPECT_EQ(run_end_status([&] { reverse(w, n); }), 134) << n;
  }
}

TEST(Host, LabelWordsComeFromTheirHostWordsOfTheBody) {
  const int expected[8] = {1, 4, 5, 8, 10, 12, 14, 16};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(IBUFPT[i][0], i + 1);
    EXPECT_EQ(IBUFPT[i][1], expected[i]);
  }
}

}  // namespace
}  // namespace kestrel
