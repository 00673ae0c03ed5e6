#include "records/record_framing.h"

#include <cstdio>

namespace kestrel {
namespace {

bool read_length(std::FILE* f, int64_t offset, int64_t& len) {
  unsigned char b[4];
  if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0 ||
      std::fread(b, 1, 4, f) != 4)
    return false;
  len = (int64_t{b[0]} << 24) | (int64_t{b[1]} << 16) | (int64_t{b[2]} << 8) | b[3];
  return true;
}

}  // namespace

RecordFraming scan_record_framing(const std::string& path) {
  RecordFraming r;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return r;
  r.readable = true;
  std::fseek(f, 0, SEEK_END);
  r.size = std::ftell(f);
  int64_t offset = 0, frames = 0;
  while (offset < r.size) {
    int64_t head = 0, tail = 0;
    if (r.size - offset < 8 || !read_length(f, offset, head) ||
        offset + 8 + head > r.size) {
      r.cut_short = true;
      break;
    }
    if (!read_length(f, offset + 4 + head, tail) || tail != head) break;
    offset += 8 + head;
    ++frames;
  }
  std::fclose(f);
  // A label record whose data record is missing is a record cut short too.
  if (offset == r.size && frames % 2 != 0) r.cut_short = true;
  r.records = frames / 2;
  return r;
}

}  // namespace kestrel
