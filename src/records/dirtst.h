// The directory test of jclpnt's directory mode (never switched on here).
#pragma once

#include <string>
#include <string_view>

namespace kestrel {

// DIRSW <- whether NAME (trailing blanks ignored) names a directory; when it
// does, DIRPATH <- its absolute path blank-padded to 128 characters and
// DIRLEN <- the length of that path. Otherwise DIRLEN is NAME's length.
void dirtst(std::string_view NAME, bool& DIRSW, int& DIRLEN,
            std::string& DIRPATH);

}  // namespace kestrel
