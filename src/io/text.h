// Text helpers for blank-padded buffers.
#pragma once

#include <string_view>

namespace kestrel {

// 1-based position of the first non-blank of s; s.size()+1 when all blank;
// 1 when s is empty.
int lstrbeg(std::string_view s);
// 1-based position of the last non-blank of s, searching back and stopping at
// position 1 (so all blanks give 1); s.size() (0) when s is empty.
int lstrend(std::string_view s);
// The text of s from lstrbeg to lstrend; empty when that length is not
// positive.
std::string_view trimmed(std::string_view s);

}  // namespace kestrel
