// arbi: the explicit contour levels of the cards.
#pragma once

#include <array>

namespace kestrel {

struct Arbi {
  std::array<float, 28> arb{};  // ARB(1..28) at arb[0..27]
  int narb = 0;                 // levels in force
  int nreq = 0;                 // levels requested by a negative FINC; 0 none
};

}  // namespace kestrel
