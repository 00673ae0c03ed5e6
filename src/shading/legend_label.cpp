#include "shading/legend_label.h"

#include <cmath>

#include "io/layout.h"

namespace kestrel {
namespace {

constexpr std::size_t kLabelWidth = 10;

// Each layout writes into the 10 characters of TLBL, blank-padded.
std::string write_label(const Layout& layout, const Values& items) {
  return format_buffer(layout, kLabelWidth, items);
}

// The next decimal digit of a fraction, computed in the mixed precision the
// labels have always used: the product rounded to single precision.
float next_digit(double fraction) {
  return static_cast<float>(10.0 * fraction);
}

}  // namespace

int legend_decimals(float a) {
  // Nudged by 0.000005 against representation error (0.3 is 0.29999...).
  const double x = static_cast<double>(a + 0.000005f);
  const double f1 = x - std::trunc(x);
  const float g1 = next_digit(f1);
  const double d1 = std::trunc(g1);
  const double f2 = static_cast<double>(g1) - std::trunc(static_cast<double>(g1));
  const float g2 = next_digit(f2);
  const double d2 = std::trunc(g2);
  const double f3 = static_cast<double>(g2) - std::trunc(static_cast<double>(g2));
  const float g3 = next_digit(f3);
  const double d3 = std::trunc(g3);
  if (d3 > 0) return 3;
  if (d2 > 0) return 2;
  if (d1 > 0) return 1;
  return 0;
}

std::string legend_label(float v) {
  static const Layout zero("('0')");
  static const Layout exponent("(1P,E10.1)");
  static const Layout f3("(F8.3)");
  static const Layout f2("(F7.2)");
  static const Layout f1("(F6.1)");
  static const Layout i7("(I7)");
  if (v >= -0.000001f && v <= 0.000001f) return write_label(zero, {});
  const float a = std::fabs(v);
  if (a > 9999.0f || a < 0.001f) return write_label(exponent, {v});
  switch (legend_decimals(a)) {
    case 3: return write_label(f3, {v});
    case 2: return write_label(f2, {v});
    case 1: return write_label(f1, {v});
    default: break;
  }
  const float nudged = v >= 0 ? v + 0.000005f : v - 0.000005f;
  return write_label(i7, {static_cast<int>(std::trunc(nudged))});
}

}  // namespace kestrel
