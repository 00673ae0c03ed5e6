// blanck: the section store. G holds the records of the current plot one
// after the other as read; F the section, record number first.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace kestrel {

constexpr std::size_t kStoreSize = 18'528'000;

namespace store_detail {
struct Free {
  void operator()(float* p) const noexcept { std::free(p); }
};
// Zero, and yet unwritten: calloc takes a block this large as fresh pages
// from the system, so pages a small section never touches are never made
// resident.
inline float* zeroed(std::size_t n) {
  void* p = std::calloc(n, sizeof(float));
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<float*>(p);
}
}  // namespace store_detail

// One block, G then F, never cleared between plots.
struct Blanck {
  std::unique_ptr<float[], store_detail::Free> store{store_detail::zeroed(2 * kStoreSize)};
  float* g = store.get();
  float* f = g + kStoreSize;
};

}  // namespace kestrel
