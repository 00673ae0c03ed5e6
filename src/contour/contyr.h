// contyr: IZERO, the 1-based index of the contour level whose value is zero
// (-1 until conls finds one).
#pragma once

namespace kestrel {

struct Contyr {
  int izero = -1;
};

}  // namespace kestrel
