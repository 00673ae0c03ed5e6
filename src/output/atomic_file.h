// Writing a file whole or not at all: the content goes to a temporary file
// beside the target, which takes the target's name only once it is complete.
#pragma once

#include <functional>
#include <string>

namespace kestrel {

// The writer fills the temporary file whose path it is given and returns
// an empty text, or what went wrong. On success the temporary file replaces
// `target` (or, with `no_replace`, takes its name only if that is free);
// on any failure it is removed and `target` is untouched. Returns an empty
// text or the failure.
std::string write_whole(const std::string& target,
                        const std::function<std::string(const std::string&)>& writer,
                        bool no_replace = false);

// Writes `content` to the file at `path`; an empty text or the failure.
std::string write_text(const std::string& path, const std::string& content);

}  // namespace kestrel
