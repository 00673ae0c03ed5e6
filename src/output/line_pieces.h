// A text stream read in the pieces that fgets with a dsc::kLineBuffer
// buffer returns (a line with its newline, or its next 4095 characters),
// from blocks of 64 KiB: a merge reads documents of hundreds of megabytes,
// and fgets per line was most of its time.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace kestrel {

class LinePieces {
 public:
  // Reads a stream that stands at its start.
  explicit LinePieces(std::FILE* stream);
  // The next piece, valid until the next call; false at the end of the
  // stream or after a read error (std::ferror tells which).
  bool next(std::string_view& piece);
  // The byte of the stream just after the last piece returned.
  off_t after() const { return at_; }

 private:
  void refill();
  std::FILE* stream_;
  std::unique_ptr<char[]> block_;  // kBlock bytes, never cleared
  std::size_t begin_ = 0;  // the next piece's first byte in block_
  std::size_t end_ = 0;    // one past the last byte read into block_
  bool drained_ = false;   // nothing more to read from the stream
  off_t at_ = 0;
};

}  // namespace kestrel
