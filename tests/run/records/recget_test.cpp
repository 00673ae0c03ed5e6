/*
 * Tests recget, which reads unit 11 from its current place for the next label record whose kind,
 * step, name and level match the keys. It copies the eight label words, then the data, into the
 * buffer and sets ok. A key of -1 matches any value, and a name of NEXT or 0 also ignores step and
 * level. The end of file, a broken frame, a short label body or a missing data record give ok
 * false. A record too large for the room, or a label that disagrees with its words or data size,
 * ends the run with status 134.
 */
#include "records/recget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "record_fixture.h"
#include "records/host.h"
#include "records/label.h"
#include "records/label_faults.h"
#include "records/nc4to8.h"
#include "text_records.h"

namespace kestrel {
namespace {

using testing_records::append_raw;
using testing_records::RecordsTest;
using testing_records::run_end_status;
using testing_records::temp_path;
using testing_records::write_frames;

// ly is 1 and khem 0, so lx is the value count, and npack defaults to density 1: two host words
// per value.
RecordLabel lab(const char* kind, int step, const char* name, int level,
                int lx = 2, int npack = 1) {
  return {.kind = kind, .step = step, .name = name, .level = level, .lx = lx,
          .ly = 1, .khem = 0, .npack = npack};
}

// Five records: a search table over them.
std::string five_records() {
  const std::string path = temp_path("five.rec");
  // In file order the steps are 1, 2, 1, 3, 2; every search below is checked against these five
  // labels.
  write_record_file(path, {{lab("GRID", 1, "TEMP", 500), {1, 1}},
                           {lab("GRID", 2, "TEMP", 850), {2, 2}},
                           {lab("SPEC", 1, "VORT", 500), {3, 3, 3, 3}},
                           {lab("GRID", 3, "WIND", 500), {4, 4}},
                           {lab("SPEC", 2, "TEMP", 250), {5, 5, 5, 5}}});
  return path;
}

class Recget : public RecordsTest {
 protected:
  // The steps of the records a search with these keys takes, in turn, from
  // the start of the file, until it finds nothing.
  std::vector<int> steps(int32_t kind, int32_t step, int32_t name, int32_t level) {
    // At most ten calls, so a search that never fails still ends.
    std::vector<int> found;
    bool ok = true;
    units::rewind(11);
    for (int n = 0; n < 10; ++n) {
      // The room of 64 host words is the buffer left after its eight label words.
      recget(11, kind, step, name, level, ibuf_, 64, ok);
      if (!ok) break;
      found.push_back(ibuf_[kStep]);
    }
    return found;
  }
  int32_t ibuf_[8 + 64] = {};
};

TEST_F(Recget, SearchKeysAndTheirWildValues) {
  open_data(five_records());
  const int32_t SPEC = nc4to8("SPEC"), TEMP = nc4to8("TEMP");
  const int32_t NEXT = nc4to8("NEXT"), ANY = nc4to8("  -1");
  // The text "  -1" counts as the wildcard -1, so the name-and-level case finds records 1, 3 and
  // 4, all at level 500.
  const struct {
    const char* what;
    int32_t kind, step, name, level;
    std::vector<int> steps;
  } cases[] = {
      {"all open", -1, -1, -1, -1, {1, 2, 1, 3, 2}},
      {"kind", SPEC, -1, -1, -1, {1, 2}},
      {"name", -1, -1, TEMP, -1, {1, 2, 2}},
      {"name and level", -1, -1, TEMP, 500, {1}},
      {"step", -1, 3, -1, -1, {3}},
      {"NEXT ignores step and level", -1, 99, NEXT, 99, {1, 2, 1, 3, 2}},
      {"0 is NEXT", SPEC, 99, 0, 99, {1, 2}},
      {"'  -1' is -1", -1, -1, ANY, 500, {1, 1, 3}},
      {"no match", -1, 7, -1, -1, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(steps(c.kind, c.step, c.name, c.level), c.steps) << c.what;
}

TEST_F(Recget, LeavesTheLabelAndDataInTheBuffer) {
  open_data(five_records());
  bool ok = false;
  recget(11, nc4to8("SPEC"), -1, -1, -1, ibuf_, 64, ok);
  ASSERT_TRUE(ok);
  const int32_t want[8] = {nc4to8("SPEC"), 1, nc4to8("VORT"), 500, 2, 1, 0, 1};
  // The label comes back as eight host words in order; the data follows from ibuf_[8].
  EXPECT_EQ(std::memcmp(ibuf_, want, sizeof want), 0);
  // Values at density 1 are stored as binary64, high half first: 3.0 is 0x40080000 then 0.
  EXPECT_EQ(static_cast<uint32_t>(ibuf_[8]), 0x40080000u);  // 3.0, high half
  EXPECT_EQ(ibuf_[9], 0);
}

TEST_F(Recget, TheEndOfTheFileIsFinalUntilARewind) {
  open_data(five_records());
  bool ok = true;
  recget(11, -1, 9, -1, -1, ibuf_, 64, ok);
  EXPECT_FALSE(ok);
  // Once the end has been reached, even an all-open search fails.
  recget(11, -1, -1, -1, -1, ibuf_, 64, ok);
  EXPECT_FALSE(ok);
  // A negative unit rewinds before searching, so the first record is found again.
  recget(-11, -1, -1, -1, -1, ibuf_, 64, ok);  // a negative unit rewinds
  EXPECT_TRUE(ok);
  EXPECT_EQ(ibuf_[kStep], 1);
}

TEST_F(Recget, ADataRecordOfExactlyTheRoomIsReadOneWordMoreIsNot) {
  // Density 1: 2 host words per value.
  const std::string path = temp_path("room.rec");
  write_record_file(path, {{lab("GRID", 1, "A", 0, 32), std::vector<double>(32, 1.0)},
                           {lab("GRID", 2, "B", 0, 33), std::vector<double>(33, 2.0)}});
  open_data(path);
  std::vector<int32_t> ibuf(8 + 66, 0);
  bool ok = false;
  // 32 values at two host words each need exactly the 64 host words of room.
  recget(11, -1, -1, -1, -1, ibuf.data(), 64, ok);
  EXPECT_TRUE(ok);
  // 33 values need 66 host words, so the run ends with status 134 after listing the label and the
  // room it lacked.
  EXPECT_EQ(run_end_status([&] { recget(11, -1, -1, -1, -1, ibuf.data(), 64, ok); }),
            134);
  const auto lines = listing();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "0GRID         2  B        0    33     1     0     1"
            "      BUFFER IS TOO SMALL    64");
  EXPECT_EQ(lines[1], termination_line("RECGET", -1));
}

TEST_F(Recget, AHugeLabelTakesTheBufferPathNotAWrappedLength) {
  RecordLabel l = lab("SPEC", 1, "HUGE", 0, INT32_MAX, 1);
  l.ly = INT32_MAX;
  open_data(write_frames("huge.rec", {label_body(l), Bytes(16, 0)}));
  bool ok = false;
  // INT32_MAX squared values exceed any room, so the run ends as a too-small buffer in RECGET and
  // the length never wraps to something that fits.
  EXPECT_EQ(run_end_status([&] { recget(11, -1, -1, -1, -1, ibuf_, 64, ok); }), 134);
  EXPECT_EQ(listing().back(), termination_line("RECGET", -1));
}

TEST_F(Recget, RecordsThatDoNotMatchAreSkippedWhateverTheirSize) {
  const std::string path = temp_path("skip.rec");
  write_record_file(path, {{lab("GRID", 1, "BIG", 0, 5000), std::vector<double>(5000, 7.0)},
                           {lab("GRID", 2, "SMAL", 0, 2), {8, 9}}});
  open_data(path);
  bool ok = false;
  // The 5000-value record needs 10000 host words, far beyond the room, yet it is passed over
  // without ending the run because its name does not match.
  recget(11, -1, -1, nc4to8("SMAL"), -1, ibuf_, 64, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ibuf_[kStep], 2);
}

TEST_F(Recget, LabelBodiesLongerThan64BytesAreReadShorterOnesEndTheSearch) {
  Bytes longer = label_body(lab("GRID", 4, "LONG", 0));
  // A label body is 64 bytes of eight 64-bit words; a 100-byte body is still accepted.
  longer.resize(100, 0xEE);
  Bytes data = data_body(lab("GRID", 4, "LONG", 0), std::vector<double>{1, 2});
  open_data(write_frames("long.rec", {longer, data}));
  bool ok = false;
  recget(11, -1, -1, -1, -1, ibuf_, 64, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ibuf_[kStep], 4);

  Bytes shorter = label_body(lab("GRID", 5, "SHRT", 0));
  // A 60-byte body cannot hold the eight words, so the search ends with ok false.
  shorter.resize(60);
  units::reset_for_tests();
  open_data(write_frames("short.rec", {shorter, data}));
  recget(11, -1, -1, -1, -1, ibuf_, 64, ok);
  EXPECT_FALSE(ok);
}

TEST_F(Recget, ADataRecordMissingAtTheEndIsNotRead) {
  RecordLabel l = lab("GRID", 6, "CUT", 0, 4);
  Bytes data = data_body(l, std::vector<double>{1, 2, 3, 4});
  for (const bool cut_inside : {false, true}) {
    SCOPED_TRACE(cut_inside ? "file ends inside the data record" : "no data record");
    SetUp();
    std::vector<Bytes> frames = {label_body(l)};
    if (cut_inside) frames.push_back(data);
    const std::string path = write_frames("cut.rec", frames);
    if (cut_inside) std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
    open_data(path);
    bool ok = true;
    recget(11, -1, -1, -1, -1, ibuf_, 64, ok);
    // A missing or cut data record is a quiet failure: no listing line and no end of the run.
    EXPECT_FALSE(ok);
    EXPECT_EQ(ibuf_[kStep], 6);  // the label stays
    EXPECT_TRUE(listing().empty());
  }
}

// A label record of four values whose 64-bit label words are patched: byte
// `at` of the body set to `value`.
struct Patch {
  // Offset of the byte in the 64-byte label body; each label word is eight bytes, most significant
  // first.
  int at;
  unsigned char value;
};

TEST_F(Recget, LabelsThatLieAreRefusedWithTheirFault) {
  const struct {
    const char* what;
    int lx, ly, npack;
    std::vector<Patch> label_patches;
    int data_bytes_added;  // to the data record the label implies
    const char* fault;     // completes "a label of DATA ..."
    const char* line;      // the listing's line after the label's
  } cases[] = {
      {"NPACK 2^40, read as 0 from its low half",
       4,
       1,
       0,
       {{58, 1}},
       0,
       "has NPACK 1099511627776, outside the 32-bit range of a label integer",
       " *** LBLCHK: NPACK OUTSIDE THE 32-BIT RANGE IN RECORD LABEL ***"},
      {"NPACK -2^40 + 4",
       4,
       1,
       4,
       {{56, 0xFF}, {57, 0xFF}, {58, 0xFF}, {59, 0}},
       0,
       "has NPACK -1099511627772, outside the 32-bit range of a label integer",
       " *** LBLCHK: NPACK OUTSIDE THE 32-BIT RANGE IN RECORD LABEL ***"},
      {"LX 2^32 + 4, read as 4",
       4,
       1,
       1,
       {{35, 1}},
       0,
       "has LX 4294967300, outside the 32-bit range of a label integer",
       " *** LBLCHK: LX OUTSIDE THE 32-BIT RANGE IN RECORD LABEL ***"},
      {"STEP with a high half",
       4,
       1,
       1,
       {{8, 0x80}},
       0,
       "has STEP -9223372036854775802, outside the 32-bit range of a label integer",
       " *** LBLCHK: STEP OUTSIDE THE 32-BIT RANGE IN RECORD LABEL ***"},
      {"NPACK 0 over binary64 values, twice as long",
       4,
       1,
       0,
       {},
       16,
       "is followed by a data record of 32 bytes where the label implies 16 (NPACK 0)",
       " *** LBLCHK: DATA RECORD OF 32 BYTES, ITS LABEL IMPLIES 16 ***"},
      {"unpacked, one value short",
       4,
       1,
       1,
       {},
       -8,
       "is followed by a data record of 24 bytes where the label implies 32 (NPACK 1)",
       " *** LBLCHK: DATA RECORD OF 24 BYTES, ITS LABEL IMPLIES 32 ***"},
      {"packed, a word too many",
       4,
       1,
       -4,
       {},
       8,
       "is followed by a data record of 32 bytes where the label implies 24 (NPACK -4)",
       " *** LBLCHK: DATA RECORD OF 32 BYTES, ITS LABEL IMPLIES 24 ***"},
      {"LX -1",
       -1,
       1,
       1,
       {},
       0,
       "has a negative dimension (LX -1)",
       " *** LBLCHK: NEGATIVE DIMENSION IN RECORD LABEL ***"},
      {"LY -5",
       4,
       -5,
       1,
       {},
       0,
       "has a negative dimension (LY -5)",
       " *** LBLCHK: NEGATIVE DIMENSION IN RECORD LABEL ***"},
      {"NPACK 64", 4, 1, 64, {}, 0, "has a packing density above 32 (NPACK 64)", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    RecordLabel l = lab("GRID", 6, "LIES", 0, c.lx, c.npack);
    l.ly = c.ly;
    Bytes label = label_body(l);
    // The reader takes each big-endian label word's low half. Setting byte 58 to 1 adds 2^40 to
    // NPACK in bytes 56 to 63, and byte 35 adds 2^32 to LX. Both low halves still read true, yet
    // the label is refused.
    for (const Patch& p : c.label_patches) label[static_cast<std::size_t>(p.at)] = p.value;
    // The data record the label implies, then longer or shorter.
    RecordLabel shape = l;
    // Negative dimensions and densities above 32 can't size a data record, so the record built
    // here is clamped while the label keeps the lying values.
    shape.lx = std::max(shape.lx, 0);
    shape.ly = std::max(shape.ly, 0);
    shape.npack = std::min(std::abs(shape.npack), 32);
    Bytes data =
        data_body(shape, std::vector<double>(static_cast<std::size_t>(value_count(shape)), 1.0));
    // The data record grows or shrinks by the case's bytes: 4 values at density 1 take 32 bytes,
    // so -8 leaves 24.
    data.resize(static_cast<std::size_t>(static_cast<int>(data.size()) + c.data_bytes_added), 0);
    open_data(write_frames("lies.rec", {label, data}));
    bool ok = true;
    EXPECT_EQ(run_end_status([&] { recget(11, -1, -1, -1, -1, ibuf_, 64, ok); }), 134);
    EXPECT_EQ(refused_label_fault(), c.fault);
    const auto lines = listing();
    // Every refusal lists the label line first and the termination line last; density 64 has no
    // notice between them.
    ASSERT_EQ(lines.size(), c.line ? 3u : 2u);
    EXPECT_EQ(lines[0].substr(0, 21), " GRID         6  LIES");
    if (c.line) {
      EXPECT_EQ(lines[1], c.line);
    }
    EXPECT_EQ(lines.back(), termination_line("LBLCHK", -1));
  }
}

TEST_F(Recget, AnUnpackedLablRecordMayHoldItsWholeText) {
  // At density 0 the reader takes 40 of the 80 characters; the record
  // holding all 80 is not a lie.
  RecordLabel l = lab("LABL", 1, "TEXT", 0, 0, 0);
  const std::string text(80, 'x');
  // The label implies 10 values of 4 characters, 40 in all, yet an 80-character body of 8 per
  // value is accepted too.
  open_data(write_frames("labl80.rec", {label_body(l), Bytes(text.begin(), text.end())}));
  bool ok = false;
  recget(11, -1, -1, -1, -1, ibuf_, 64, ok);
  EXPECT_TRUE(ok);
}

TEST_F(Recget, BrokenFramesEndTheSearch) {
  const std::string path = five_records();
  const auto size = std::filesystem::file_size(path);
  // Cutting 3 bytes breaks the fifth record's data frame, so only four records are found.
  std::filesystem::resize_file(path, size - 3);  // the last frame cut short
  open_data(path);
  int n = 0;
  bool ok = true;
  for (; n < 10; ++n) {
    recget(11, -1, -1, -1, -1, ibuf_, 64, ok);
    if (!ok) break;
  }
  EXPECT_EQ(n, 4);
  // Two zero bytes do not complete the cut frame, so after a rewind the count is again four.
  append_raw(path, {0, 0});  // still broken
  units::rewind(11);
  for (n = 0; n < 10; ++n) {
    recget(11, -1, -1, -1, -1, ibuf_, 64, ok);
    if (!ok) break;
  }
  EXPECT_EQ(n, 4);
}

TEST_F(Recget, TextIsLeftInFileOrder) {
  RecordLabel l = lab("LABL", 1, "TEXT", 0, 0, 1);
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string path = temp_path("labl.rec");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  write_text_record(f, l, text);
  std::fclose(f);
  open_data(path);
  bool ok = false;
  recget(11, -1, -1, -1, -1, ibuf_, 64, ok);
  ASSERT_TRUE(ok);
  // The 26 characters sit in ibuf_ from word 8 in file order, with no swapping within host words.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ibuf_ + 8), 26), text);
}

TEST(RecordFiles, LabelAndPackedDataRecordSizes) {
  const std::string path = temp_path("sizes.rec");
  RecordLabel l = lab("GRID", 1, "T", 0, 128, 4);
  write_record_file(path, {{l, std::vector<double>(128, 1.5)}});
  // Each frame adds a 4-byte marker before and after its body. The label body is 64 bytes. The 128
  // codes at 4 per word make 32 words, plus 2 more: 34 words of 8 bytes, or 272.
  EXPECT_EQ(std::filesystem::file_size(path), (4 + 64 + 4) + (4 + 272 + 4));
  RecordLabel empty = lab("GRID", 1, "T", 0, 0, 4);
  // With no values, a packed GRID data record is 16 bytes and a SPEC one 24.
  EXPECT_EQ(data_body(empty, {}).size(), 16u);
  empty.kind = "SPEC";
  EXPECT_EQ(data_body(empty, {}).size(), 24u);
}

}  // namespace
}  // namespace kestrel
