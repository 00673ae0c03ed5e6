#include "records/record_framing.h"

#include <cstdio>
#include <cstring>

#include "io/units.h"

namespace kestrel {
namespace {

uint32_t from_big_endian(const unsigned char b[4]) {
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) |
         (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

enum class Frame { Ok, End, Broken };

// Reads the 4-byte length in front of a record.
Frame read_marker(std::FILE* fp, uint32_t& length, bool at_start) {
  unsigned char b[4];
  const std::size_t got = std::fread(b, 1, 4, fp);
  if (got == 0 && at_start && std::feof(fp)) return Frame::End;
  if (got != 4) return Frame::Broken;
  length = from_big_endian(b);
  return Frame::Ok;
}

// Moves past `n` bytes: small gaps are read (cheaper than a seek, which
// drops the stream's buffer), large ones are sought.
bool skip_bytes(std::FILE* fp, int64_t n) {
  if (n == 0) return true;
  if (n <= 4096) {
    char sink[4096];
    const auto want = static_cast<std::size_t>(n);
    return std::fread(sink, 1, want, fp) == want;
  }
  return std::fseek(fp, static_cast<long>(n), SEEK_CUR) == 0;
}

// Reads (words != nullptr) or skips one record. `want` words are taken from
// its body into `words`; the rest of the body is skipped with a seek, so a
// huge length in a corrupt file costs neither memory nor time, and the
// closing length shows whether the record is really there. `whole`, when
// given, receives the body's length once the record is known to be whole,
// even when it is too short for `want` words.
Frame transfer(std::FILE* fp, int32_t* words, int64_t want, int64_t* whole = nullptr) {
  const long start = std::ftell(fp);
  uint32_t length = 0;
  Frame f = read_marker(fp, length, true);
  if (f != Frame::Ok) {
    if (f == Frame::Broken && start >= 0) std::fseek(fp, start, SEEK_SET);
    return f;
  }
  const int64_t body = length;
  if (want < 0) want = 0;
  bool ok = want <= body / 4;
  if (ok && want > 0) {
    const auto n = static_cast<std::size_t>(want);
    ok = std::fread(words, 4, n, fp) == n;
    if (ok) {
      for (std::size_t i = 0; i < n; ++i) {
        unsigned char b[4];
        std::memcpy(b, &words[i], 4);
        words[i] = static_cast<int32_t>(from_big_endian(b));
      }
    }
  }
  uint32_t closing = 0;
  if (ok) ok = skip_bytes(fp, body - 4 * want);
  if (ok) ok = read_marker(fp, closing, false) == Frame::Ok && closing == length;
  if (ok && whole) *whole = body;
  if (!ok && whole && want > body / 4 && skip_bytes(fp, body) &&
      read_marker(fp, closing, false) == Frame::Ok && closing == length)
    *whole = body;
  if (!ok) {
    // Leave the unit where the broken record begins.
    std::clearerr(fp);
    if (start >= 0) std::fseek(fp, start, SEEK_SET);
    return Frame::Broken;
  }
  return Frame::Ok;
}

bool record(int unit, int32_t* words, int64_t& len, int64_t* whole = nullptr) {
  const Frame f = transfer(units::read_stream(unit), words, words ? len : 0, whole);
  if (f == Frame::End) len = 0;
  return f == Frame::Ok;
}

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

bool read_record(int unit, int32_t* words, int64_t& len) {
  return record(unit, len > 0 ? words : nullptr, len);
}

bool skip_record(int unit, int64_t& len) { return record(unit, nullptr, len); }

bool read_record_sized(int unit, int32_t* words, int64_t& len, int64_t& body) {
  body = -1;
  return record(unit, len > 0 ? words : nullptr, len, &body);
}

}  // namespace kestrel
