// The record headers of an NCAR binary metafile.
#include "output/metafile_records.h"

#include <cstdio>
#include <vector>

namespace kestrel::metafile {
namespace {

constexpr unsigned char kCgmType = 0x30;  // high half of the third byte
constexpr unsigned char kBeginMetafile = 0x04;
constexpr unsigned char kBeginFrame = 0x08;
constexpr unsigned char kEndMetafile = 0x02;

// A record needs its 4-byte header, the CGM type in the high half of the third byte, and the
// flag's bit in the low half. Bits are tested singly, so one record can pass more than one of
// these tests.
bool has(std::span<const unsigned char> record, unsigned char flag) {
  return record.size() >= 4 && (record[2] & 0xF0) == kCgmType &&
         (record[2] & flag) != 0;
}

}  // namespace

bool begins_metafile(std::span<const unsigned char> r) {
  return has(r, kBeginMetafile);
}
bool begins_frame(std::span<const unsigned char> r) {
  return has(r, kBeginFrame);
}
bool ends_metafile(std::span<const unsigned char> r) {
  return has(r, kEndMetafile);
}

Shape shape_of(const std::string& path) {
  Shape s;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    s.fault = "cannot be opened";
    return s;
  }
  std::vector<unsigned char> record(kRecord);
  bool ended = false;
  std::size_t n;
  // Records are read whole; a short read ends the scan with a fault that gives its size.
  while ((n = std::fread(record.data(), 1, kRecord, f)) > 0) {
    if (n != kRecord) {
      s.fault = "ends in a part record of " + std::to_string(n) +
                " bytes (records are 1440 bytes): the metafile is truncated";
      break;
    }
    if (s.records == 0 && !begins_metafile(record)) {
      s.fault = "its first record does not begin a metafile";
      break;
    }
    // A record after one that ended the metafile is a fault. Since `ended` is reset by every
    // record counted, only the last record must end it.
    if (ended) {
      s.fault = "records follow the one that ends the metafile";
      break;
    }
    ++s.records;
    if (begins_frame(record)) ++s.frames;
    ended = ends_metafile(record);
  }
  // A read error replaces any fault found before it.
  if (std::ferror(f)) s.fault = "cannot be read";
  std::fclose(f);
  if (s.fault.empty() && s.records == 0) s.fault = "is empty";
  // An empty file or a missing end record is reported only when no earlier fault was found.
  if (s.fault.empty() && !ended)
    s.fault = "has no record that ends the metafile: it is truncated";
  return s;
}

}  // namespace kestrel::metafile
