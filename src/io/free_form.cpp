// Free-form lines: messages written without a layout of their own.
#include "io/free_form.h"

#include <string>
#include <type_traits>

#include "io/layout.h"
#include "io/number_fields.h"
#include "io/units.h"

namespace kestrel {

// Starts with one blank, then appends each item in order with no separator, so an empty list gives
// a line of a single blank.
std::string free_form(const Values& items) {
  std::string line = " ";
  for (const Value& item : items) {
    std::visit(
        [&line](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // The branch is chosen at compile time per variant type. An int goes to edit_integer in
          // 12 columns; a float or a double goes through edit_general as G15.7.
          if constexpr (std::is_same_v<T, std::string_view>)
            line += v;
          else if constexpr (std::is_same_v<T, int>)
            line += edit_integer(v, 12);
          else
            line += edit_general(static_cast<double>(v), 15, 7);
        },
        item);
  }
  return line;
}

void write_free(int unit, const Values& items) {
  units::write_line(unit, free_form(items));
}

}  // namespace kestrel
