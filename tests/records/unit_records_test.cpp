// Framed records read and skipped on a unit: big-endian words, short and
// broken frames, the end of the file.
#include "records/record_framing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/units.h"
#include "support/temp_dir.h"

namespace kestrel::units {
namespace {

using kestrel::testing::spit;
using kestrel::testing::TempDir;

// ---- Bytes of framed records -------------------------------------------

void put_be(std::string& s, uint32_t v) {
  // Writes the most significant byte first, so frames are big-endian whatever the host order; each
  // cast keeps only the low 8 bits of its shift.
  s += static_cast<char>(v >> 24);
  s += static_cast<char>(v >> 16);
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v);
}

std::string body_of(const std::vector<uint32_t>& words) {
  std::string s;
  for (uint32_t w : words) put_be(s, w);
  return s;
}

// Builds a frame as the reader expects: the body's byte count as a 4-byte word, the body, then the
// same count again. Callers cut or change the result to make broken frames.
std::string frame_bytes(const std::string& body) {
  std::string s;
  put_be(s, static_cast<uint32_t>(body.size()));
  s += body;
  put_be(s, static_cast<uint32_t>(body.size()));
  return s;
}

std::string frame(const std::vector<uint32_t>& words) {
  return frame_bytes(body_of(words));
}

// SetUp and TearDown both reset the unit table, so a unit left connected by one test never carries
// into the next; open_with connects unit 11 unformatted to a fresh "data" file.
class Records : public ::testing::Test {
 protected:
  void SetUp() override { reset_for_tests(); }
  void TearDown() override { reset_for_tests(); }
  TempDir dir;
  void open_with(const std::string& bytes) {
    spit("data", bytes);
    ASSERT_EQ(connect(11, "data", Form::Unformatted), 0);
  }
};

// 0xFFFFFFFE reads back as -2, so words are signed 32-bit. At the end of the file read_record
// returns false and sets len to 0.
TEST_F(Records, ReadsBigEndianWordsAndStopsAtTheEnd) {
  open_with(frame({1, 0xFFFFFFFEu, 0x01020304u}) + frame({7}));
  int32_t w[3] = {};
  int64_t len = 3;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(len, 3);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[1], -2);
  EXPECT_EQ(w[2], 0x01020304);
  len = 1;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[0], 7);
  len = 5;
  EXPECT_FALSE(read_record(11, w, len));
  EXPECT_EQ(len, 0);
}

// Asking for 2 of 4 words fills only w[0] and w[1] yet still moves past the whole record, so the
// next read sees 9.
TEST_F(Records, FewerWordsThanTheRecordHoldsSkipsTheRest) {
  open_with(frame({1, 2, 3, 4}) + frame({9}));
  int32_t w[4] = {};
  int64_t len = 2;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[1], 2);
  EXPECT_EQ(w[2], 0);  // nothing written past len
  len = 1;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[0], 9);
}

// A len of 0 or below reads nothing but still consumes a record: the two reads and the first skip
// use all three records, so the second skip is at the end.
TEST_F(Records, ZeroOrNegativeLengthSkips) {
  open_with(frame({1, 2}) + frame({3}) + frame({4}));
  int32_t w[1] = {};
  int64_t len = 0;
  EXPECT_TRUE(read_record(11, w, len));
  len = -3;
  EXPECT_TRUE(read_record(11, w, len));
  EXPECT_TRUE(skip_record(11, len = 0));
  EXPECT_FALSE(skip_record(11, len = 0));
}

// skip_record ignores the 99 it is given and consumes exactly one record; at the end it returns
// false and sets len to 0.
TEST_F(Records, SkipRecordAndEndOfFile) {
  open_with(frame({1, 2, 3}) + frame({5}));
  int64_t len = 99;
  ASSERT_TRUE(skip_record(11, len));
  int32_t w[1];
  len = 1;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[0], 5);
  len = 99;
  EXPECT_FALSE(skip_record(11, len));
  EXPECT_EQ(len, 0);
}

TEST_F(Records, EmptyFileIsAtItsEnd) {
  open_with("");
  int32_t w[1];
  int64_t len = 1;
  EXPECT_FALSE(read_record(11, w, len));
  EXPECT_EQ(len, 0);
}

TEST_F(Records, RewindReadsFromTheFirstRecordAgain) {
  open_with(frame({1}) + frame({2}));
  int32_t w[1];
  int64_t len = 1;
  read_record(11, w, len);
  read_record(11, w, len);
  // After both records are read, rewind puts unit 11 back before the first record.
  rewind(11);
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[0], 1);
}

struct BrokenCase {
  const char* what;
  std::string bytes;
  int64_t len;
};

// A broken frame makes read_record return false and leaves len as asked, unlike the clean end of
// file, which sets len to 0.
TEST_F(Records, BrokenRecordsFailKeepingLen) {
  const std::string good = body_of({1, 2});
  std::string huge;
  // huge opens with a length word near 4 GiB over an 8-byte body; mismatched has an opening length
  // of 8 and a closing length of 12 around the same body.
  put_be(huge, 0xFFFFFFF0u);  // a corrupt length of almost 4 GiB
  huge += good;
  std::string mismatched;
  put_be(mismatched, 8);
  mismatched += good;
  put_be(mismatched, 12);
  // Cuts count from the frame start: 9 bytes keep 5 of the 8 body bytes, 12 stop before the
  // closing length, and 14 keep half of it. A 10-byte cut of a 12-byte body fails even with len 1,
  // so the whole frame must be present however few words are asked for.
  const BrokenCase cases[] = {
      {"record shorter than asked", frame({1, 2}), 3},
      {"odd body length, short of a word", frame_bytes(good + "ab"), 3},
      {"body cut short", frame_bytes(good).substr(0, 9), 2},
      {"closing length missing", frame_bytes(good).substr(0, 12), 2},
      {"rest of a longer record cut", frame({1, 2, 3}).substr(0, 10), 1},
      {"closing length cut", frame_bytes(good).substr(0, 14), 1},
      {"opening length cut", std::string("\0\0", 2), 1},
      {"closing length differs", mismatched, 2},
      {"huge length, file ends", huge, 2},
      {"huge length, skipped", huge, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Resetting the units lets unit 11 be connected again to each case's bytes.
    reset_for_tests();
    open_with(c.bytes);
    int32_t w[4] = {};
    int64_t len = c.len;
    EXPECT_FALSE(read_record(11, w, len));
    EXPECT_EQ(len, c.len);
  }
}

TEST_F(Records, BrokenRecordAfterAGoodOne) {
  open_with(frame({1}) + frame({2, 3}).substr(0, 10));
  int32_t w[2];
  int64_t len = 1;
  ASSERT_TRUE(read_record(11, w, len));
  len = 2;
  EXPECT_FALSE(read_record(11, w, len));
  EXPECT_EQ(len, 2);
  // The unit stays at the broken record: a second try fails the same way.
  EXPECT_FALSE(read_record(11, w, len));
  EXPECT_EQ(len, 2);
}

// An 11-byte body holds two whole words, so asking for 2 succeeds. The broken case with len 3
// shows that asking for a third word fails.
TEST_F(Records, ByteBodyNotAMultipleOfFourReadsItsWholeWords) {
  open_with(frame_bytes(body_of({5, 6}) + "xyz"));
  int32_t w[2];
  int64_t len = 2;
  ASSERT_TRUE(read_record(11, w, len));
  EXPECT_EQ(w[1], 6);
}

}  // namespace
}  // namespace kestrel::units
