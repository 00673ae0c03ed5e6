// icom: the driver's record buffer IBUF, the 8 label words followed by the
// data area of MAXX words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestrel {

constexpr int kMaxx = 37056;  // MAXX
constexpr std::size_t kIcomLabelWords = 8;

struct Icom {
  int32_t ibuf[kIcomLabelWords + kMaxx];
};

// The label words of one record.
using LabelWords = std::array<int32_t, kIcomLabelWords>;

}  // namespace kestrel
