// Reading the last cross-reference section of a PDF.
#include "output/pdf_tail.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace kestrel::pdf {
namespace {

// The tail read starts at max(0, size - 1024), so a file shorter than this is read whole.
constexpr off_t kTailBytes = 1024;  // "startxref", its offset and "%%EOF"
// The table, from its offset up to "startxref", is read only when it spans at most 4 MiB (4194304
// bytes); a longer one makes read_section fail.
constexpr off_t kMostSection = off_t{4} << 20;
// object() reads up to 64 KiB from an object's offset, and its "endobj" must fall inside that
// window.
constexpr std::size_t kMostObject = std::size_t{64} << 10;

// pread may return fewer bytes than asked, so it loops until n bytes are in or a read returns 0 or
// an error; `out` is cut to what arrived, and the result is true only for all n.
bool read_at(int fd, off_t at, std::size_t n, std::string& out) {
  out.resize(n);
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, out.data() + got, n - got, at + static_cast<off_t>(got));
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  out.resize(got);
  return got == n;
}

bool space(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A non-negative whole number at `at` (after white space); moves past it.
bool number(const std::string& s, std::size_t& at, long long& value) {
  while (at < s.size() && space(s[at])) ++at;
  const std::size_t first = at;
  value = 0;
  // At most 15 digits are taken, so the value stays far inside long long; a 16th digit makes the
  // call fail, as does no digit at all. E.g. "0000012345 00000 n" gives 12345 and stops at the
  // space.
  while (at < s.size() && s[at] >= '0' && s[at] <= '9' && at - first < 15)
    value = value * 10 + (s[at++] - '0');
  return at > first && (at == s.size() || space(s[at]) || !std::isdigit(s[at]));
}

// Matches `w` as a prefix after white space and moves past it; what follows the match is not
// checked.
bool word(const std::string& s, std::size_t& at, const char* w) {
  while (at < s.size() && space(s[at])) ++at;
  const std::size_t n = std::strlen(w);
  if (s.compare(at, n, w) != 0) return false;
  at += n;
  return true;
}

}  // namespace

int reference(QPDFObjectHandle h) {
  return h.isIndirect() && h.getGeneration() == 0 ? h.getObjectID() : 0;
}

PdfTail::PdfTail(int fd, off_t size) : fd_(fd), size_(size) {
  context_.emptyPDF();
  try {
    ok_ = read_section();
  } catch (const std::exception&) {
    ok_ = false;
  }
}

// "startxref", its offset, "%%EOF" and an end of line at most; there, an
// "xref" table and its trailer.
bool PdfTail::read_section() {
  const off_t from = std::max(off_t{0}, size_ - kTailBytes);
  std::string tail;
  if (!read_at(fd_, from, static_cast<std::size_t>(size_ - from), tail)) return false;
  const std::size_t sx = tail.rfind("startxref");
  if (sx == std::string::npos) return false;
  std::size_t at = sx + 9;
  long long offset = 0;
  if (!number(tail, at, offset) || !word(tail, at, "%%EOF")) return false;
  while (at < tail.size() && (tail[at] == '\r' || tail[at] == '\n')) ++at;
  // Only line ends may follow "%%EOF". The offset must lie before "startxref" and within
  // kMostSection of it: with size 10000, from is 8976; "startxref" at sx 900 is byte 9876, and
  // offset 9500 reads 376 bytes.
  if (at != tail.size() || offset >= from + static_cast<off_t>(sx) ||
      from + static_cast<off_t>(sx) - offset > kMostSection)
    return false;
  section_ = static_cast<off_t>(offset);
  std::string s;
  if (!read_at(fd_, section_, static_cast<std::size_t>(from + static_cast<off_t>(sx) - section_),
               s))
    return false;
  at = 0;
  if (!word(s, at, "xref")) return false;
  for (;;) {
    std::size_t mark = at;
    if (word(s, mark, "trailer")) {
      at = mark;
      break;
    }
    long long first = 0, count = 0;
    if (!number(s, at, first) || !number(s, at, count)) return false;
    for (long long i = 0; i < count; ++i) {
      long long where = 0, generation = 0;
      if (!number(s, at, where) || !number(s, at, generation)) return false;
      while (at < s.size() && space(s[at])) ++at;
      if (at >= s.size()) return false;
      const char type = s[at++];
      // A later entry for a number replaces an earlier one. A free entry, or an in-use one of
      // another generation or pointing past the file, drops the number; any type other than 'f' or
      // 'n' fails the read.
      if (type == 'n' && generation == 0 && where < size_)
        offsets_[static_cast<int>(first + i)] = static_cast<off_t>(where);
      else if (type != 'f' && type != 'n') return false;
      else offsets_.erase(static_cast<int>(first + i));
    }
  }
  trailer_ = QPDFObjectHandle::parse(&context_, s.substr(at), "trailer");
  return trailer_.isDictionary() && trailer_.getKey("/Size").isInteger();
}

std::optional<QPDFObjectHandle> PdfTail::object(int number_wanted) {
  const auto it = offsets_.find(number_wanted);
  if (it == offsets_.end()) return std::nullopt;
  std::string s;
  // The read may stop short at the file's end; the text read is parsed all the same, and "endobj"
  // must be found in it.
  read_at(fd_, it->second, kMostObject, s);
  std::size_t at = 0;
  long long n = 0, generation = 0;
  if (!number(s, at, n) || !number(s, at, generation) || n != number_wanted || generation != 0 ||
      !word(s, at, "obj"))
    return std::nullopt;
  const std::size_t end = s.find("endobj", at);
  if (end == std::string::npos) return std::nullopt;
  try {
    QPDFObjectHandle h =
        QPDFObjectHandle::parse(&context_, s.substr(at, end - at), "object " + std::to_string(n));
    if (!h.isDictionary()) return std::nullopt;
    return h;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace kestrel::pdf
