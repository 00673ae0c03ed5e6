// fillcb: the band record of a shaded plot. The legend boxes filled so far,
// `pat`, are counted in an int beside it.
#pragma once

#include <array>

namespace kestrel {

struct Fillcb {
  std::array<int, 28> ipat{};   // IPAT(1..28): fill code of each band
  std::array<float, 28> clev;   // CLEV(1..28): limits between bands
  int npats = 28;               // bands in use

  // Initially CLEV(k) = k * 1.0E37 for k = 1..26, CLEV(27) = CLEV(28) = 0:
  // every level far above any data but the last two.
  Fillcb() {
    for (int k = 1; k <= 26; ++k) clev[k - 1] = static_cast<float>(k) * 1.0e37f;
    clev[26] = clev[27] = 0.0f;
  }
};

}  // namespace kestrel
