// The framing of binary units: every record stands between two copies of
// its length, a 4-byte big-endian word. Records are read and skipped on a
// unit, and a file's framing is walked without reading its records.
//
// The framing of a labelled record file, walked without reading the
// records: how many whole labelled records it holds, and whether it ends
// inside one (a file cut short).
#pragma once

#include <cstdint>
#include <string>

namespace kestrel {

// The next record of binary `unit`: its first `len` words into `words`
// (len <= 0 reads none and skips the record; words beyond `len` are
// skipped). The body is taken as 4-byte big-endian groups converted to host
// 32-bit words. True on success. At the end of the file: false and len = 0.
// A record shorter than `len` words, or a broken frame: false, len
// unchanged, the unit left where the broken record begins.
bool read_record(int unit, int32_t* words, int64_t& len);
// Skip the next record; status and len as for read_record.
bool skip_record(int unit, int64_t& len);
// read_record, and the length of the record's body in bytes once its frame
// is known to be whole (-1 otherwise): a whole record shorter than `len`
// words is told apart from a file that ends inside one.
bool read_record_sized(int unit, int32_t* words, int64_t& len, int64_t& body);

struct RecordFraming {
  bool readable = false;   // the file could be opened
  int64_t size = 0;        // bytes
  int64_t records = 0;     // whole labelled records (label and data record)
  bool cut_short = false;  // the file ends inside a record frame or a pair
};

// Walks the 4-byte big-endian length frames of `path`. Frames whose two
// lengths disagree end the walk without counting as cut short: that is a
// damaged file, which the reader reports itself.
RecordFraming scan_record_framing(const std::string& path);

}  // namespace kestrel
