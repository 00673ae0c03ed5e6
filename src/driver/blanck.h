// blanck: the section store. G holds the records of the current plot one
// after the other as read; F the section, record number first.
#pragma once

#include <cstddef>

namespace kestrel {

constexpr std::size_t kStoreSize = 18'528'000;

struct Blanck {
  float g[kStoreSize];
  float f[kStoreSize];
};

// Static and never cleared: pages a small section never touches are never
// made resident.
extern Blanck blanck;

}  // namespace kestrel
