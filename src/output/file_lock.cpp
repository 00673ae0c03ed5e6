/*
 * Takes exclusive flock locks with a bounded wait. lock_within polls a non-blocking flock every 20
 * ms until its deadline. lock_named_file opens the file a name stands for, or creates it
 * exclusively, and locks it through lock_within with whatever time is left. It then checks by
 * device and inode that the name still names the locked file, starting over when it does not. One
 * deadline covers every retry of the call.
 */
#include "output/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "output/merge_files.h"

namespace kestrel {

LockOutcome lock_within(int fd, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds kRetry{20};
  const auto deadline = Clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockOutcome::Taken;
    // An interrupted call is retried at once, without looking at the deadline.
    if (errno == EINTR) continue;
    // Any error other than "would block" is taken as a file system without flock.
    if (errno != EWOULDBLOCK) return LockOutcome::Unsupported;
    if (Clock::now() >= deadline) return LockOutcome::Busy;
    std::this_thread::sleep_for(kRetry);
  }
}

int lock_named_file(const std::string& path, std::chrono::milliseconds wait,
                    LockOutcome& outcome, bool& created) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + wait;
  created = false;
  for (;;) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
      // Made where a link there leads; exclusively, to know it was made here.
      fd = ::open(linked_file(path).c_str(),
                  O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      // EEXIST before the deadline: the loop opens the name again, now that it exists.
      if (fd < 0 && errno == EEXIST && Clock::now() < deadline)
        continue;  // another process made it meanwhile
      created = fd >= 0;
    }
    if (fd < 0) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    // A slow open can leave a negative remainder; clamped to zero, it still gets one try.
    outcome = lock_within(fd, std::max(left, std::chrono::milliseconds{0}));
    if (outcome == LockOutcome::Busy) {
      ::close(fd);
      return -1;
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      return fd;
    ::close(fd);  // replaced while we waited: lock the new file
    created = false;
    // A replaced file after the deadline is reported as Busy, with nothing held.
    if (Clock::now() >= deadline) {
      outcome = LockOutcome::Busy;
      return -1;
    }
  }
}

}  // namespace kestrel
