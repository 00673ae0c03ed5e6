#include "output/file_lock.h"

#include <sys/file.h>

#include <cerrno>
#include <thread>

namespace kestrel {

LockOutcome lock_within(int fd, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds kRetry{20};
  const auto deadline = Clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockOutcome::Taken;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return LockOutcome::Unsupported;
    if (Clock::now() >= deadline) return LockOutcome::Busy;
    std::this_thread::sleep_for(kRetry);
  }
}

}  // namespace kestrel
