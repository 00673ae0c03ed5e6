// Advisory whole-file locks (flock) taken with a bounded wait.
#pragma once

#include <chrono>
#include <string>

namespace kestrel {

enum class LockOutcome { Taken, Busy, Unsupported };

// An exclusive lock on the open file `fd`, retried until `wait` has passed.
// Busy: another process held it all that time. Unsupported: the file
// system keeps no such locks; the caller goes on without one.
LockOutcome lock_within(int fd, std::chrono::milliseconds wait);

// A file that is replaced by a rename to change it (the accumulated PDF)
// is locked through the file its name stands for: `path` is opened for
// reading (through a link; created with 0666 less the umask when missing,
// and then `created` is set), locked with lock_within, and taken again if
// another process renamed a new file over it meanwhile. Returns the
// descriptor holding the lock, or -1 with `outcome` Busy or with errno set.
int lock_named_file(const std::string& path, std::chrono::milliseconds wait,
                    LockOutcome& outcome, bool& created);

}  // namespace kestrel
