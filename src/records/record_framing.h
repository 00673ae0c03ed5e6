// The framing of a labelled record file, walked without reading the
// records: how many whole labelled records it holds, and whether it ends
// inside one (a file cut short).
#pragma once

#include <cstdint>
#include <string>

namespace kestrel {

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
