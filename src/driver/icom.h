// icom: the driver's record buffer IBUF, the 8 label words followed by the
// data area of MAXX words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrel {

constexpr int kMaxx = 37056;  // MAXX
constexpr std::size_t kIcomLabelWords = 8;

struct Icom {
  int32_t ibuf[kIcomLabelWords + kMaxx];
};

extern Icom icom;

}  // namespace kestrel
