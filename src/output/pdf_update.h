// A run's PDF pages added to the accumulated PDF by an incremental update:
// the run's objects, the last branch of the page tree and the catalog are
// written after the old file's end, with a cross-reference section that
// names its predecessor. The old pages are neither read nor rewritten, so
// the cost follows the run's pages. The page tree stays shallow: each node
// holds at most kFanOut kids, and a full root gets a new root above it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace kestrel::pdf {

constexpr int kFanOut = 32;

struct Update {
  std::string bytes;    // to be written at the old file's end
  off_t at = 0;         // the old file's length
  long long pages = 0;  // in the file once it is written
};

// The update that adds the pages of the PDF at `run` to the PDF open at
// `fd`, `size` bytes long; none when the old file's end is not one this
// writer can carry on from (then the file is written whole instead).
// Throws Failure when `run` cannot be read.
std::optional<Update> plan_update(int fd, off_t size, const std::string& run);

// The pages the PDF open at `fd` holds by its last section, read as
// plan_update reads it; -1 when that cannot be read.
long long pages_by_tail(int fd, off_t size);

}  // namespace kestrel::pdf
