// The pieces of fgets, from large blocks.
#include "output/line_pieces.h"

#include <algorithm>
#include <cstring>

#include "output/dsc_lines.h"

namespace kestrel {
namespace {

// Large enough that reading costs little per byte, small enough to come
// from the heap's free memory rather than from new pages: each new page
// faults, and three merges' blocks of a megabyte cost more than merging a
// small document.
constexpr std::size_t kBlock = std::size_t{64} << 10;
constexpr std::size_t kLongestPiece = dsc::kLineBuffer - 1;

}  // namespace

LinePieces::LinePieces(std::FILE* stream)
    : stream_(stream), block_(std::make_unique_for_overwrite<char[]>(kBlock)) {}

// Keeps at least a whole piece's bytes ahead of begin_ while the stream
// has them: what is left moves to the front and the block fills up.
void LinePieces::refill() {
  const std::size_t left = end_ - begin_;
  std::memmove(block_.get(), block_.get() + begin_, left);
  begin_ = 0;
  end_ = left;
  while (!drained_ && end_ < kBlock) {
    const std::size_t got = std::fread(block_.get() + end_, 1, kBlock - end_, stream_);
    end_ += got;
    if (got == 0) drained_ = true;
  }
}

bool LinePieces::next(std::string_view& piece) {
  if (end_ - begin_ < kLongestPiece && !drained_) refill();
  if (begin_ == end_) return false;
  const char* first = block_.get() + begin_;
  const std::size_t most = std::min(end_ - begin_, kLongestPiece);
  const void* newline = std::memchr(first, '\n', most);
  const std::size_t n =
      newline != nullptr ? static_cast<const char*>(newline) - first + 1 : most;
  piece = std::string_view(first, n);
  begin_ += n;
  at_ += static_cast<off_t>(n);
  return true;
}

}  // namespace kestrel
