// Advisory whole-file locks (flock) taken with a bounded wait.
#pragma once

#include <chrono>

namespace kestrel {

enum class LockOutcome { Taken, Busy, Unsupported };

// An exclusive lock on the open file `fd`, retried until `wait` has passed.
// Busy: another process held it all that time. Unsupported: the file
// system keeps no such locks; the caller goes on without one.
LockOutcome lock_within(int fd, std::chrono::milliseconds wait);

}  // namespace kestrel
