/*
 * Finds the 1-based bounds of the non-blank text in a blank-padded buffer and cuts it out.
 */
#include "io/text.h"

namespace kestrel {

int lstrbeg(std::string_view s) {
  if (s.empty()) return 1;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] != ' ') return static_cast<int>(i) + 1;
  return static_cast<int>(s.size()) + 1;
}

int lstrend(std::string_view s) {
  if (s.empty()) return 0;
  size_t i = s.size();
  while (i > 1 && s[i - 1] == ' ') --i;
  return static_cast<int>(i);
}

std::string_view trimmed(std::string_view s) {
  const int b = lstrbeg(s), e = lstrend(s);
  // All blank gives b = size+1 and e = 1, so the result is empty; "  ab " gives b 3, e 4, "ab".
  if (e - b + 1 <= 0) return {};
  return s.substr(static_cast<size_t>(b - 1), static_cast<size_t>(e - b + 1));
}

}  // namespace kestrel
