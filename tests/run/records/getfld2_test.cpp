/*
 * Tests getfld2 on records written into temporary files and opened through the RecordsTest
 * fixture. Fixture helpers write either a label and a packed body frame by frame, or whole
 * labelled records of doubles or text. The read helper calls getfld2 with every key open and with
 * unit 11. It checks that ok agrees with an Unpacked result and that nothing is written past the
 * given room. Packed values are compared bit for bit with expected_value, the format's rule. The
 * tests cover densities 0 to 32 and the GRID, SPEC, FOUR, LABL and CHAR kinds. They also cover the
 * zeroing of imaginary parts, records too large for the room, and the inputs that end the run.
 */
#include "records/getfld2.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "record_fixture.h"
#include "text_records.h"
#include "records/host.h"
#include "records/label.h"
#include "records/paccrn.h"
#include "records/recget.h"

namespace kestrel {
namespace {

using testing_records::RecordsTest;
using testing_records::run_end_status;
using testing_records::temp_path;
using testing_records::write_frames;

// Passed to getfld2 as the size of the packed buffer; ibuf_ holds this many words after its first
// 8.
constexpr int64_t kMaxpk = 4096;

class Getfld2 : public RecordsTest {
 protected:
  // Reads the next record with every key open into g (sized for `room`).
  Fetch read(std::vector<float>& g, int64_t room) {
    // Four slots past the room are set to -777 so any overrun by getfld2 shows.
    g.assign(static_cast<std::size_t>(room) + 4, -777.f);
    bool ok = false;
    Fetch r = getfld2(11, g.data(), room, -1, -1, -1, -1, ibuf_.data(), kMaxpk, ok);
    EXPECT_EQ(ok, r == Fetch::Unpacked);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(g[static_cast<std::size_t>(room) + i], -777.f) << "past the room";
    return r;
  }
  std::vector<int32_t> ibuf_ = std::vector<int32_t>(8 + kMaxpk);
};

// What a packed code must unpack to, from the definition of the format:
// m + c (M - m) / A in double, rounded to binary32, XHI within half a step.
float expected_value(uint32_t code, float m, float M, int nbits) {
  // A is the largest code, 2^min(nbits,31)-1. Codes are masked to 31 bits, so 32-bit codes with
  // the top bit set lose it, as the codec does.
  const double A = std::ldexp(1.0, std::min(nbits, 31)) - 1;
  const double s = static_cast<double>(M - m) / A;
  const float x = static_cast<float>(static_cast<double>(m) + s * (code & 0x7FFFFFFFu));
  return s / 2 > std::fabs(static_cast<double>(x - M)) ? M : x;
}

uint32_t bits(float x) { return std::bit_cast<uint32_t>(x); }

const char* const kKinds[] = {"GRID", "SPEC", "FOUR", "LABL", "CHAR"};

// Every density and kind: codes written with the writer, read with getfld2,
// compared bit for bit with the format's definition (and the special kinds'
// zeroed imaginary parts).
TEST_F(Getfld2, PackedRecordsOfEveryDensityAndKind) {
  std::mt19937 rng(11);
  for (int npack = 2; npack <= 32; ++npack) {
    for (const char* kind : kKinds) {
      SCOPED_TRACE(std::string(kind) + " npack " + std::to_string(npack));
      // Density npack gives nbits = 64/npack, e.g. 2 gives 32 bits, 3 gives 21 and 32 gives 2.
      const int nbits = 64 / npack;
      const uint32_t mask = nbits == 32 ? 0xFFFFFFFFu : (1u << nbits) - 1;
      RecordLabel l{.kind = kind, .step = npack, .name = "F", .lx = 7, .ly = 2,
                    .khem = 3001, .npack = npack % 2 ? -npack : npack};
      const int64_t count = value_count(l);
      const bool spec = std::string(kind) == "SPEC";
      // A SPEC record stores its first value apart from the codes, so it has one code fewer.
      std::vector<uint32_t> codes(static_cast<std::size_t>(count - (spec ? 1 : 0)));
      for (auto& c : codes) c = rng() & mask;  // top bit set for 32-bit codes
      codes[0] = 0;
      codes[1] = mask;
      const float m = -12.75f, M = 301.5f;
      std::optional<double> first;
      if (spec) first = 0.1;  // truncated to binary32, not rounded
      open_data(write_frames("dens.rec", {label_body(l),
                                          packed_body(m, M, codes, npack, first)}));
      std::vector<float> g;
      ASSERT_EQ(read(g, count), Fetch::Unpacked);
      std::vector<float> want;
      // 0.1 rounds up in binary32, so truncating it gives the pattern one below bits(0.1f).
      if (spec) want.push_back(std::bit_cast<float>(bits(0.1f) - 1));
      for (uint32_t c : codes) want.push_back(expected_value(c, m, M, nbits));
      // With KHEM 3001 the imaginary parts at indices 1, 3 and 5 are zeroed.
      if (spec)
        for (int i = 0; i < 3; ++i) want[2 * i + 1] = 0;  // KHEM 3001: q = 3
      // Rows hold 2*lx values, here 14, so the first imaginary parts of the two rows are at 1 and
      // 15.
      if (std::string(kind) == "FOUR") want[1] = want[15] = 0;
      // Text kinds have their words byte-reversed as text before unpacking;
      // no meaning is attached to the numbers, but these extremes reversed
      // are both below 2^-127, a constant field of 0.
      if (std::string(kind) == "LABL" || std::string(kind) == "CHAR")
        want.assign(want.size(), 0.0f);
      for (int64_t i = 0; i < count; ++i)
        ASSERT_EQ(bits(g[i]), bits(want[i])) << "value " << i;
      units::reset_for_tests();
    }
  }
}

// Densities 0 and 1, every kind: numbers as binary32 or binary64, text as
// host words in file order.
TEST_F(Getfld2, UnpackedRecordsOfEveryKind) {
  for (int npack : {0, 1, -1}) {
    for (const char* kind : kKinds) {
      SCOPED_TRACE(std::string(kind) + " npack " + std::to_string(npack));
      RecordLabel l{.kind = kind, .lx = 3, .ly = 2, .khem = 99000, .npack = npack};
      const std::string k(kind);
      const bool text = k == "LABL" || k == "CHAR";
      const std::string path = temp_path("plain.rec");
      std::FILE* f = std::fopen(path.c_str(), "wb");
      std::vector<double> values(static_cast<std::size_t>(value_count(l)));
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = 1.0 / (i + 3.0);
      const std::string chars =
          "The quick brown fox jumps over the lazy dog, 0123456789 and more text here!";
      // LABL gets 40 characters at density 0 and 80 otherwise; the other text kind gets 48.
      const std::size_t room = k == "LABL" ? (npack == 0 ? 40 : 80) : 48;
      if (text)
        write_text_record(f, l, chars.substr(0, room));
      else
        write_record(f, l, values);
      std::fclose(f);
      open_data(path);
      std::vector<float> g;
      // Each CHAR value of 8 characters fills two 4-byte words, so twice value_count words are
      // read.
      const int64_t n = k == "CHAR" ? 2 * value_count(l) : value_count(l);
      ASSERT_EQ(read(g, n), Fetch::Unpacked);
      if (text) {
        // LABL: 10 host words, the first 40 characters; CHAR: all of them.
        const std::size_t nchar = k == "LABL" ? 40 : 48;
        std::string want = chars.substr(0, nchar);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(g.data()), nchar), want);
      } else {
        for (std::size_t i = 0; i < values.size(); ++i) {
          // binary32 from binary64: truncated (density 1) or rounded (0,
          // where the writer stores binary32 itself).
          float want = static_cast<float>(values[i]);
          // Density 1 stores binary64 and truncates it. The exponent is rebiased by 1023-127 = 896
          // and the top 23 fraction bits are kept. The values are positive, so the sign bit stays
          // 0.
          if (npack != 0) {
            const uint64_t b = std::bit_cast<uint64_t>(values[i]);
            want = std::bit_cast<float>(static_cast<uint32_t>(
                (((b >> 52) - 896) << 23) | ((b >> 29) & 0x7FFFFF)));
          }
          ASSERT_EQ(bits(g[i]), bits(want)) << i;
        }
      }
      // The unit table and fixture are reset so the next iteration opens its file afresh.
      units::reset_for_tests();
      SetUp();
    }
  }
}

TEST_F(Getfld2, SpecZeroCountsFromKhem) {
  const struct {
    int32_t khem;
    int lx;
    int zeros;
  } cases[] = {{64642, 200, 64}, {1281282, 200, 128}, {999, 200, 0},
               {-5000, 200, 0},  {2147483647, 200, 200},  // bounded by LX x LY
               {99999, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.khem);
    RecordLabel l{.kind = "SPEC", .lx = c.lx, .ly = 1, .khem = c.khem, .npack = 4};
    std::vector<double> v(2 * c.lx, 3.0);
    // Index 5 holds 4.0 so its survival can be told from zeroing: it stays 4.0 whenever fewer than
    // 3 parts are zeroed.
    v[5] = 4.0;
    write_record_file(temp_path("spec.rec"), {{l, v}});
    open_data(temp_path("spec.rec"));
    std::vector<float> g;
    ASSERT_EQ(read(g, 2 * c.lx), Fetch::Unpacked);
    for (int i = 0; i < c.lx; ++i) {
      EXPECT_EQ(g[2 * i], 3.0f) << i;
      EXPECT_EQ(g[2 * i + 1], i < c.zeros ? 0.0f : (2 * i + 1 == 5 ? 4.0f : 3.0f)) << i;
    }
    units::reset_for_tests();
    SetUp();
  }
}

TEST_F(Getfld2, FourZeroesTheFirstImaginaryPartOfEachRow) {
  // Density 8 gives 8-bit codes over 1..12, a step of 11/255, hence the half-step tolerance.
  RecordLabel l{.kind = "FOUR", .lx = 3, .ly = 2, .npack = 8};
  std::vector<double> v(12);
  for (int i = 0; i < 12; ++i) v[i] = i + 1;
  write_record_file(temp_path("four.rec"), {{l, v}});
  open_data(temp_path("four.rec"));
  std::vector<float> g;
  ASSERT_EQ(read(g, 12), Fetch::Unpacked);
  for (int i = 0; i < 12; ++i) {
    if (i == 1 || i == 7)
      EXPECT_EQ(g[i], 0.0f) << i;
    else
      EXPECT_NEAR(g[i], i + 1, 11.0 / 255 / 2) << i;  // within half a step
  }
}

TEST_F(Getfld2, AnEmptyPackedSpecRecordWritesNothing) {
  // lx 0 gives no values, so a room of 0 is enough and the sentinels stay at -777.
  RecordLabel l{.kind = "SPEC", .lx = 0, .ly = 1, .khem = 5000, .npack = 2};
  write_record_file(temp_path("empty.rec"), {{l, {}}});
  open_data(temp_path("empty.rec"));
  std::vector<float> g;
  EXPECT_EQ(read(g, 0), Fetch::Unpacked);
}

TEST_F(Getfld2, ARecordLargerThanTheRoomIsNotUnpacked) {
  RecordLabel l{.kind = "GRID", .step = 3, .lx = 10, .ly = 1, .npack = 2};
  RecordLabel c{.kind = "CHAR", .step = 4, .lx = 5, .ly = 1, .npack = 0};
  write_record_file(temp_path("room.rec"), {{l, std::vector<double>(10, 1.0)}});
  std::FILE* f = std::fopen(temp_path("room.rec").c_str(), "ab");
  write_text_record(f, c, "CHARACTERS");
  std::fclose(f);
  open_data(temp_path("room.rec"));
  std::vector<float> g;
  // The GRID record has 10 values against a room of 9. It is refused, but its label is still
  // copied into ibuf_ and the record is passed over, so the next read finds the CHAR record.
  EXPECT_EQ(read(g, 9), Fetch::NoRoom);
  EXPECT_EQ(ibuf_[kStep], 3);  // the label is there for the caller
  for (int i = 0; i < 9; ++i) EXPECT_EQ(g[i], -777.f);
  EXPECT_EQ(read(g, 9), Fetch::NoRoom);  // 5 values of 8 characters: 10 words
  EXPECT_EQ(ibuf_[kStep], 4);
  // Both records have been passed over, so the file holds nothing more.
  EXPECT_EQ(read(g, 9), Fetch::NotFound);
}

TEST_F(Getfld2, WriterRoundTripAtEveryDensity) {
  std::mt19937 rng(2);
  std::uniform_real_distribution<double> dist(-1e4, 1e4);
  for (int npack = 0; npack <= 32; ++npack) {
    SCOPED_TRACE(npack);
    RecordLabel l{.kind = "GRID", .lx = 100, .ly = 1, .npack = npack};
    std::vector<double> v(100);
    for (auto& x : v) x = dist(rng);
    write_record_file(temp_path("trip.rec"), {{l, v}});
    open_data(temp_path("trip.rec"));
    std::vector<float> g;
    ASSERT_EQ(read(g, 100), Fetch::Unpacked);
    // Packing with paccrn in mode 0 at 64/npack bits gives the exact values the reader must
    // return.
    if (npack >= 2) {
      // What paccrn's packing leaves in X is what the reader gets.
      std::vector<float> x(v.begin(), v.end());
      std::vector<int32_t> ix(100), ipak(200);
      float lo, hi;
      paccrn(x.data(), ix.data(), ipak.data(), 100, 64 / npack, lo, hi, 0);
      for (int i = 0; i < 100; ++i) ASSERT_EQ(bits(g[i]), bits(x[i])) << i;
    } else {
      // Density 0 rounds to binary32 and density 1 truncates. At magnitudes up to 1e4 the
      // truncation error stays under one float spacing, about 0.00098, hence 1e-3.
      for (int i = 0; i < 100; ++i) ASSERT_NEAR(g[i], v[i], 1e-3) << i;
    }
    units::reset_for_tests();
    SetUp();
  }
}

TEST_F(Getfld2, ConstantFields) {
  for (double c : {5.0, -5.0}) {
    RecordLabel l{.kind = "GRID", .lx = 6, .ly = 1, .npack = 4};
    write_record_file(temp_path("const.rec"), {{l, std::vector<double>(6, c)}});
    open_data(temp_path("const.rec"));
    std::vector<float> g;
    // Density 4 means 16-bit codes; a constant field comes back as exactly its value.
    ASSERT_EQ(read(g, 6), Fetch::Unpacked);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g[i], static_cast<float>(c));
    units::reset_for_tests();
    SetUp();
  }
  // Whatever the codes say.
  RecordLabel l{.kind = "GRID", .lx = 3, .ly = 1, .npack = 4};
  const uint32_t codes[] = {0, 12345, 65535};
  // The codes are written directly with both bounds 5, to show the codes are ignored when the
  // range is zero.
  open_data(write_frames("const2.rec", {label_body(l), packed_body(5, 5, codes, 4)}));
  std::vector<float> g;
  ASSERT_EQ(read(g, 3), Fetch::Unpacked);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g[i], 5.0f);
}

TEST_F(Getfld2, DensityAbove32EndsTheRunEvenWhenTheRecordWouldFit) {
  RecordLabel l{.kind = "GRID", .lx = 1, .ly = 1, .npack = 33};
  // Density 33 ends the run through LBLCHK with status -1 before the room or the 24 data bytes
  // matter.
  open_data(write_frames("npack33.rec", {label_body(l), Bytes(24, 0)}));
  std::vector<float> g;
  EXPECT_EQ(run_end_status([&] { (void)read(g, 10); }), 134);
  EXPECT_EQ(listing().back(), termination_line("LBLCHK", -1));
}

TEST_F(Getfld2, OverflowingValueAbortsTheRun) {
  RecordLabel l{.kind = "GRID", .lx = 2, .ly = 1, .npack = 1};
  // At density 1, 2^129 lies beyond the binary32 range (largest below 2^128), so conversion ends
  // the run with IEEEUP's message.
  Bytes data = data_body(l, std::vector<double>{1.0, std::ldexp(1.0, 129)});
  open_data(write_frames("over.rec", {label_body(l), data}));
  std::vector<float> g;
  EXPECT_EQ(run_end_status([&] { (void)read(g, 2); }), 134);
  EXPECT_EQ(listing().back(), "0 *** ERROR *** IEEEUP: IEEE 32-BIT OVERFLOW.");
}

}  // namespace
}  // namespace kestrel
