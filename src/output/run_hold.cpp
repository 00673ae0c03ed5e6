#include "output/run_hold.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "io/run_end.h"
#include "output/file_lock.h"

namespace kestrel {

void hold_working_directory(std::chrono::milliseconds wait) {
  // Kept open to the end of the process: closing it would drop the lock.
  static int held = -1;
  if (held >= 0) return;
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the graphics start reports an unusable directory
  if (lock_within(fd, wait) == LockOutcome::Busy) {
    ::close(fd);
    std::fprintf(stderr,
                 "Could not lock the working directory within %lld seconds\n",
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::seconds>(wait)
                         .count()));
    throw RunEnd{255};
  }
  held = fd;
}

}  // namespace kestrel
