#include "driver/shortn.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace kestrel {

namespace {
constexpr int kTempSize = 83;  // TEMP: the longest text handled
}

int shortn(std::span<char> c, bool lead, bool trail) {
  const int n = static_cast<int>(c.size());
  if (n < 4 || n > kTempSize)
    throw std::invalid_argument("shortn: text length " + std::to_string(n) +
                                " outside 4..83");
  auto at = [&](int pos) -> char& { return c[static_cast<std::size_t>(pos - 1)]; };

  // First non-blank of C(1..N); a character of code 0 is not a blank.
  int a = 1;
  if (lead) {
    for (int i = 1; i <= n; ++i)
      if (at(i) != ' ') { a = i; break; }
  }
  // Last non-blank of the text proper, C(1..N-3).
  int e = n - 3;
  if (trail) {
    for (int i = n - 3; i >= 1; --i)
      if (at(i) != ' ') { e = i; break; }
  }
  bool apostrophe = false;
  for (int i = 1; i <= e; ++i)
    if (at(i) == '\'') apostrophe = true;
  const int p = apostrophe ? 0 : 3;

  std::array<char, kTempSize> temp{};
  if (p == 3) { temp[0] = '\''; temp[1] = 'K'; temp[2] = '\''; }
  for (int i = a; i <= e; ++i) temp[static_cast<std::size_t>(p + i - a)] = at(i);
  // With nothing to copy (e < a) only the prefix remains; never below 0.
  const int len = std::max(0, p + std::max(0, e - a + 1));

  for (int i = 1; i <= len; ++i) at(i) = temp[static_cast<std::size_t>(i - 1)];
  int nout = len;
  if (len < 4) {
    for (int i = len + 1; i <= 4; ++i) at(i) = ' ';
    nout = 4;
  }
  for (int i = nout + 1; i <= n; ++i) at(i) = ' ';
  return nout;
}

}  // namespace kestrel
