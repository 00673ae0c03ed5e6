// The special value that marks a missing point for CONPACK, and what counts
// as a data value: a finite value that is not the special value.
#pragma once

#include <cmath>

namespace kestrel {

constexpr float kSpecialValue = 1.0e38f;

inline bool is_data(float v) { return std::isfinite(v) && v != kSpecialValue; }

}  // namespace kestrel
