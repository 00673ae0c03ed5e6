// fillpatterns: how each fill code 0 to 420 fills an area, as four tables
// indexed by the code.
#pragma once

#include <array>

#include "deck/cards.h"

namespace kestrel {

inline constexpr int kFirstFillCode = 0;
inline constexpr int kLastFillCode = kHighestFill;
inline constexpr int kFillCodes = kLastFillCode - kFirstFillCode + 1;

struct Fillpatterns {
  // Colour index of a solid or hatch fill; intensity of a line pattern
  // (negative FTYPE); dot density and dot colour of a dot fill.
  std::array<int, kFillCodes> fcolor{};
  // 0 or negative: SOFTFILL's "TY" itself; positive: a dot fill whose value
  // goes negated to "CH".
  std::array<int, kFillCodes> ftype{};
  std::array<float, kFillCodes> fangle{};  // "AN", degrees
  std::array<float, kFillCodes> fspace{};  // "SP", fractional coordinates
};

// Fixed at load time from the table of code ranges in fill_table.cpp.
extern const Fillpatterns fillpatterns;

// Whether a code has an entry in the table; any other code fills nothing.
constexpr bool fill_code_known(int code) {
  return code >= kFirstFillCode && code <= kLastFillCode;
}

}  // namespace kestrel
