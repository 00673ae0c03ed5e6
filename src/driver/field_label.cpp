// What the frame shows of the section: PT33 and the last record label.
#include "driver/field_label.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "driver/field.h"
#include "driver/icom.h"
#include "driver/plot.h"
#include "io/layout.h"
#include "io/unit_numbers.h"

namespace kestrel {
namespace {

const Layout kLabelEcho(
    "('0',8X,'    STEP  NAME LEVEL  LX  LY  KHEM NPACK',/,"
    "' ',2X,A4,I10,2X,A4,I6,2I4,2I6)");

// A kind or name word holds its four characters in memory order.
std::string_view name_text(const int32_t& word) {
  return std::string_view(reinterpret_cast<const char*>(&word), 4);
}

}  // namespace

// Record 3, point 3; in a section narrower or shorter than that, the last
// record or point there is.
float take_pt33(const Section& s) {
  if (s.nt < 1 || s.lx < 1 || s.f == nullptr) return 0.0f;
  const std::size_t j = static_cast<std::size_t>(std::min(3, s.nt)) - 1;
  const std::size_t i = static_cast<std::size_t>(std::min(3, s.lx)) - 1;
  return s.f[j + i * static_cast<std::size_t>(s.nt)];
}

void echo_record_label(const LabelWords& w) {
  write(kListingUnit, kLabelEcho,
        {name_text(w[0]), w[1], name_text(w[2]), w[3], w[4], w[5], w[6], w[7]});
}

}  // namespace kestrel
