// Rendered pages are made in a test's temporary directory and removed with
// it; when KESTREL_KEEP_PICTURES names a directory, a copy is kept there for
// a person to look at.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kestrel::testing {

inline void keep_picture(const std::filesystem::path& page,
                         const std::string& name) {
  if (const char* keep = std::getenv("KESTREL_KEEP_PICTURES"))
    std::filesystem::copy_file(page, std::filesystem::path(keep) / name,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace kestrel::testing
