// Building 80-column cards for tests: texts placed at 1-based columns.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kestrel::testing {

// A card with the given texts starting at the given 1-based columns.
inline std::string card(std::vector<std::pair<int, std::string>> fields) {
  std::string line;
  for (const auto& [column, text] : fields) {
    const auto at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

}  // namespace kestrel::testing
