// The writer of labelled record files: the label record and the data record
// of every packing density (0 to 32, the sign of NPACK ignored) and every
// special kind, framed as the reader expects (4-byte big-endian length,
// body, length again), all words big-endian.
//
// Typical use, one record of one row packed at density 2:
//
//   RecordLabel label{.kind = "GRID", .step = 1, .name = "TEMP",
//                     .lx = 3, .ly = 1, .npack = 2};
//   write_record_file("data.rec", {{label, {1.0, 2.5, 4.0}}});
//
// Numeric values are given as doubles: density 1 stores them as binary64
// unchanged, density 0 as binary32, densities 2..32 pack their binary32
// values with paccrn (so they come back as paccrn's packing leaves them).
// Errors: std::invalid_argument for values that do not fit the label,
// std::runtime_error when the file cannot be written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel {

struct RecordLabel {
  std::string kind = "GRID";  // first four characters count
  int32_t step = 0;
  std::string name = "    ";  // first four characters count
  int32_t level = 0;
  int32_t lx = 0;
  int32_t ly = 1;
  int32_t khem = 0;
  int32_t npack = 1;
};

using Bytes = std::vector<unsigned char>;

// The number of values the label implies: LX * LY, twice that for "SPEC" and
// "FOUR", 10 for "LABL".
int64_t value_count(const RecordLabel& label);

// The 64-byte body of the label record: name words as four characters and
// four blanks, integers as 64-bit two's complement.
Bytes label_body(const RecordLabel& label);

// The body of the data record for numeric values (value_count of them);
// "LABL" and "CHAR" take numbers only when packed (density 2..32).
Bytes data_body(const RecordLabel& label, std::span<const double> values);

// A packed data record from given codes: m, M, the unpacked first value
// ("SPEC" only), then the codes of density |npack| (2..32), stored as they
// are apart from the bits above NBITS.
Bytes packed_body(double xlo, double xhi, std::span<const uint32_t> codes,
                  int npack, std::optional<double> first = std::nullopt);

// Framing: length, body, length.
void write_frame(std::FILE* out, std::span<const unsigned char> body);

// One labelled record: its label record and its data record.
void write_record(std::FILE* out, const RecordLabel& label,
                  std::span<const double> values);

// A whole file of numeric records, replacing any file at `path`.
using NumericRecord = std::pair<RecordLabel, std::vector<double>>;
void write_record_file(const std::string& path,
                       const std::vector<NumericRecord>& records);

}  // namespace kestrel
