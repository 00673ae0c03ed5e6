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

// A deck of `plots` contour-line plots with an automatic scale, titled
// "PLOT 1", "PLOT 2", ...
inline std::string line_plot_deck(int plots) {
  std::string d;
  for (int p = 1; p <= plots; ++p)
    d += card({{1, "CARD1"}, {19, "1."}, {76, "0"}}) + "\n" +
         card({{1, "STEP"}, {29, "1."}, {38, "12."}, {41, "POINT"},
               {69, "1."}, {78, "10."}}) +
         "\n" + "PLOT " + std::to_string(p) + "\n";
  return d;
}

}  // namespace kestrel::testing
