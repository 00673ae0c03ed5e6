// --help and --version: answered before anything else of a run happens, so
// that asking for them opens, creates and writes no file.
#pragma once

#include <string_view>

namespace kestrel {

// The version of the program and its tools (the project's version, from the
// header the build generates).
extern const std::string_view kVersion;

// The usage text of kestrel: the command-line forms, the environment, the
// files a run reads and writes, the exit statuses and where the manual is.
extern const std::string_view kKestrelUsage;

// When the first argument is exactly "--help" or "--version", prints `usage`
// or "<program> <version>" on standard output and returns true. A file of
// that name is still reached as "./--help".
bool answer_help_or_version(int argc, const char* const* argv,
                            std::string_view program, std::string_view usage);

}  // namespace kestrel
