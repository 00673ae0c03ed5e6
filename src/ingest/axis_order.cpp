#include "ingest/axis_order.h"

#include <algorithm>

#include "ingest/axis_text.h"

namespace kestrel::ingest {

namespace {

bool decreases(const Axis& a) {
  return a.values.size() > 1 && a.values.back() < a.values.front();
}

std::string turned(const Axis& a, const char* what) {
  return a.name + " decreases (" + number_text(a.values.back()) + " after " +
         number_text(a.values.front()) + "): " + what + " turned round to run from " +
         number_text(a.values.back()) + " to " + number_text(a.values.front());
}

}  // namespace

std::vector<std::string> turn_decreasing_axes(Section& s) {
  std::vector<std::string> notices;
  const std::size_t nx = s.nx(), ny = s.ny();
  if (decreases(s.x)) {
    notices.push_back(turned(s.x, "the records are"));
    for (std::size_t i = 0; i < nx / 2; ++i)
      std::swap_ranges(s.values.begin() + i * ny, s.values.begin() + (i + 1) * ny,
                       s.values.begin() + (nx - 1 - i) * ny);
    std::reverse(s.x.values.begin(), s.x.values.end());
  }
  if (decreases(s.y)) {
    notices.push_back(turned(s.y, "the values of each record are"));
    for (std::size_t i = 0; i < nx; ++i)
      std::reverse(s.values.begin() + i * ny, s.values.begin() + (i + 1) * ny);
    std::reverse(s.y.values.begin(), s.y.values.end());
  }
  return notices;
}

}  // namespace kestrel::ingest
