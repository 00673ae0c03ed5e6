// level_text: the text of a contour level, for its line label (conls) and
// its legend label (kst_legend).
#include "contour/level_label.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "io/layout.h"
#include "io/text.h"

namespace kestrel {
namespace {

constexpr std::size_t kLltxtLength = 10;  // LLTXT, TLBL
constexpr float kZeroTolerance = 0.000001f;
constexpr float kBias = 0.000005f;

// The first three decimal digits of |v| + bias. Each step multiplies in
// double precision and rounds the product back to single precision, so
// that 2.25 counts two decimals and not a long tail of binary noise.
std::array<float, 3> first_decimals(float v) {
  const float a = std::fabs(v) + kBias;
  float f = a - std::trunc(a);
  std::array<float, 3> d{};
  for (float& digit : d) {
    const float p = static_cast<float>(static_cast<double>(f) * 10.0);
    digit = std::trunc(p);
    f = p - digit;
  }
  return d;
}

}  // namespace

std::string level_text(float v) {
  static const Layout kZero("('0')");
  static const Layout kExponent("(1P,E10.1)");
  static const Layout kF83("(F8.3)");
  static const Layout kF72("(F7.2)");
  static const Layout kF61("(F6.1)");
  static const Layout kI7("(I7)");

  const float a = std::fabs(v);
  if (v == 0.0f || a <= kZeroTolerance)
    return format_buffer(kZero, kLltxtLength, {});
  if (a > 9999.0f || a < 0.001f || std::isnan(v))
    return format_buffer(kExponent, kLltxtLength, {v});
  const auto d = first_decimals(v);
  if (d[2] > 0.0f) return format_buffer(kF83, kLltxtLength, {v});
  if (d[1] > 0.0f) return format_buffer(kF72, kLltxtLength, {v});
  if (d[0] > 0.0f) return format_buffer(kF61, kLltxtLength, {v});
  // |v| <= 9999 here, so the nearest integer always fits an int.
  const float nearest = v >= 0.0f ? std::trunc(v + kBias) : std::trunc(v - kBias);
  return format_buffer(kI7, kLltxtLength, {static_cast<int>(nearest)});
}

std::string level_label(float v) {
  const std::string LLTXT = level_text(v);
  return std::string(trimmed(LLTXT));
}

std::string legend_label(float v) { return level_text(v); }

}  // namespace kestrel
