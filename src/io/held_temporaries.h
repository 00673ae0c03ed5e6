// Temporary files ".NAME.partial-XXXXXX" that a writer holds under an
// exclusive flock from their making until they take their name or are
// removed. A killed writer's lock goes with it, so what it left can be told
// from a file another process is still writing, and removed.
#pragma once

#include <functional>
#include <string>

namespace kestrel {

// Takes the lock on the new temporary file `fd` made at `path`; false when
// a cleaner removed it before the lock was taken (make another). A file
// system without flock leaves the file unlocked, and never cleaned.
bool hold_temporary(int fd);

// NAME of a temporary ".NAME.partial-XXXXXX", or "" for any other name.
std::string partial_target_of(const std::string& name);

// Removes, in `directory`, the files ".NAME.partial-XXXXXX" whose NAME
// `of_target` accepts: regular files of this user that no process holds.
// Returns the number removed.
int remove_abandoned_temporaries(const std::string& directory,
                                 const std::function<bool(const std::string& name)>& of_target);

}  // namespace kestrel
