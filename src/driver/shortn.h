// shortn: trim a title in place and put the PLOTCHAR function-code prefix
// "'K'" in front of it, unless the text holds an apostrophe.
#pragma once

#include <span>

namespace kestrel {

// C holds N = c.size() characters, 4 <= N <= 83; its last three positions
// are room for the prefix. LEAD and TRAIL ask for leading and trailing
// blanks to be removed. Returns NOUT, the new length (never below 4); the
// positions after it are blanked. Throws std::invalid_argument for an N
// outside 4..83.
int shortn(std::span<char> c, bool lead, bool trail);

}  // namespace kestrel
