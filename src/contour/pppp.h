// PPPP: the six annotation switches of card 1. Switch k (1-based, as the
// cards name them) is on[k-1]: 1 heavy odd-numbered lines, 3 title,
// 4 information label, 5 legend, 6 line labels; 2 is never set.
#pragma once

#include <array>
#include <cstddef>

namespace kestrel {

struct Pppp {
  std::array<bool, 6> on{};
  bool operator()(int k) const { return on[static_cast<std::size_t>(k - 1)]; }
};

}  // namespace kestrel
