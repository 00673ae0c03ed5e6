#include "io/number_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kestrel {
namespace {

// An exact binary tie (0.125 under F4.2, 2.5 under F3.0) goes to the even
// digit, as gfortran's run-time writes it; any value above or below the tie
// goes to the nearer side.
constexpr bool kTiesToEven = true;

// printf gives this many significant digits correctly rounded; when that is
// not enough to decide a rounding, the exact expansion is asked for.
constexpr int kQuickDigits = 41;
// Every finite double has at most 767 significant decimal digits.
constexpr int kExactDigits = 800;

// A positive value as 0.d1d2d3... times 10^exponent, d1 not zero. No digits
// stands for zero.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal expand(double ax, int significant) {
  char buf[kExactDigits + 32];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, ax);
  Decimal r;
  const char* p = buf;
  r.digits += *p++;
  // Whatever the locale makes the decimal point, it stands before the 'e'
  // only when there are further digits.
  if (*p != 'e')
    for (++p; *p >= '0' && *p <= '9'; ++p) r.digits += *p;
  r.exponent = std::atoi(p + 1) + 1;  // p is at the 'e'
  return r;
}

bool all_zero(const std::string& s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (s[i] != '0') return false;
  return true;
}

// Whether dropping the digits from index `keep` on rounds up. `digits` may
// be printf's rounding of the value, so a seeming tie is settled on the
// exact expansion.
bool rounds_up(double ax, const std::string& digits, int keep) {
  const auto k = static_cast<std::size_t>(keep);
  if (k >= digits.size() || digits[k] < '5') return false;
  if (digits[k] > '5' || !all_zero(digits, k + 1)) return true;
  const std::string exact = expand(ax, kExactDigits).digits;
  if (exact[k] != '5') return exact[k] > '5';
  if (!all_zero(exact, k + 1)) return true;
  if (!kTiesToEven) return true;
  return k > 0 && (exact[k - 1] - '0') % 2 == 1;
}

// |x| (positive, finite) times 10^shift, rounded to the digits down to
// place 10^(exponent - keep) where `keep` is chosen from the value's own
// exponent by `keep_of`. The result has `keep` digits (one more place when
// the rounding carries into a new leading digit), or none for zero.
template <class KeepOf>
Decimal rounded(double ax, int shift, KeepOf keep_of) {
  Decimal quick = expand(ax, kQuickDigits);
  int keep = keep_of(quick.exponent + shift);
  if (keep >= kQuickDigits - 1) quick = expand(ax, kExactDigits);
  Decimal r;
  r.exponent = quick.exponent + shift;
  if (keep < 0) return {};
  const bool up = rounds_up(ax, quick.digits, keep);
  r.digits = quick.digits.substr(0, static_cast<std::size_t>(keep));
  r.digits.resize(static_cast<std::size_t>(keep), '0');
  if (!up) {
    if (keep == 0) return {};
    return r;
  }
  int i = keep - 1;
  for (; i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9'; --i)
    r.digits[static_cast<std::size_t>(i)] = '0';
  if (i >= 0) {
    ++r.digits[static_cast<std::size_t>(i)];
  } else {  // 9.99 -> 10.0: one more leading digit
    r.digits.insert(r.digits.begin(), '1');
    if (keep > 0) r.digits.pop_back();
    ++r.exponent;
  }
  return r;
}

std::string stars(int width) {
  return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*');
}

std::string right_justified(const std::string& s, int width) {
  if (static_cast<int>(s.size()) > width) return stars(width);
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

// Infinity and NaN as gfortran writes them.
std::string edit_special(double x, int width) {
  if (std::isnan(x)) return right_justified("NaN", width);
  const std::string sign = std::signbit(x) ? "-" : "";
  const std::string whole = sign + "Infinity";
  if (static_cast<int>(whole.size()) <= width)
    return right_justified(whole, width);
  return right_justified(sign + "Inf", width);
}

// The sign, then the body; a body that begins at the decimal point gets its
// 0 when the field has room for it.
std::string signed_field(bool negative, std::string body, bool optional_zero,
                         int width) {
  const std::string sign = negative ? "-" : "";
  if (optional_zero && static_cast<int>(sign.size() + body.size()) < width)
    body.insert(body.begin(), '0');
  return right_justified(sign + body, width);
}

}  // namespace

std::string edit_integer(long long value, int width) {
  return right_justified(std::to_string(value), width);
}

std::string edit_fixed(double value, int width, int decimals, int scale) {
  if (!std::isfinite(value)) return edit_special(value, width);
  const double ax = std::fabs(value);
  Decimal r;
  if (ax != 0)
    r = rounded(ax, scale, [decimals](int e) { return e + decimals; });
  const int e = r.digits.empty() ? 0 : r.exponent;
  // The digit of place 10^(e-1-p) is r.digits[p].
  auto digit = [&r](int p) {
    return p >= 0 && p < static_cast<int>(r.digits.size())
               ? r.digits[static_cast<std::size_t>(p)]
               : '0';
  };
  std::string body;
  for (int p = 0; p < e; ++p) body += digit(p);
  const bool no_integer_digits = body.empty();
  body += '.';
  for (int j = 1; j <= decimals; ++j) body += digit(e - 1 + j);
  // A negative value rounded to zero keeps its minus, as in Fortran.
  return signed_field(std::signbit(value), body, no_integer_digits, width);
}

std::string edit_exponent(double value, int width, int decimals, int scale) {
  if (!std::isfinite(value)) return edit_special(value, width);
  const bool plain_e0 = decimals == 0 && scale == 0;
  // Fortran allows -d < k < d + 2 only.
  if (!plain_e0 && (scale <= -decimals || scale > decimals + 1))
    return stars(width);
  const double ax = std::fabs(value);
  const int count = scale > 0 ? decimals + 1 : decimals + scale;
  Decimal r;
  int exponent = 0;
  if (ax == 0) {
    r.digits.assign(static_cast<std::size_t>(count), '0');
  } else if (count == 0) {
    // Ew.0: no digit, the exponent e with 10^(e-1) <= |x| < 10^e.
    exponent = expand(ax, kQuickDigits).exponent;
  } else {
    r = rounded(ax, 0, [count](int) { return count; });
    exponent = r.exponent - scale;
  }
  std::string body;
  if (scale > 0) {
    body = r.digits.substr(0, static_cast<std::size_t>(scale)) + '.' +
           r.digits.substr(static_cast<std::size_t>(scale));
  } else {
    body = '.' + std::string(static_cast<std::size_t>(-scale), '0') +
           r.digits;
  }
  const int mag = std::abs(exponent);
  if (mag > 999) return stars(width);
  char exp_text[8];
  // Beyond two exponent digits the letter makes room for the third.
  std::snprintf(exp_text, sizeof exp_text, mag > 99 ? "%c%03d" : "E%c%02d",
                exponent < 0 ? '-' : '+', mag);
  body += exp_text;
  return signed_field(std::signbit(value), body, scale <= 0, width);
}

std::string edit_general(double value, int width, int decimals, int scale) {
  if (!std::isfinite(value)) return edit_special(value, width);
  if (decimals == 0) return edit_exponent(value, width, decimals, scale);
  const double ax = std::fabs(value);
  int fixed_decimals;
  if (ax == 0) {
    fixed_decimals = decimals - 1;
  } else {
    // The choice is made on the value rounded to d significant digits.
    const Decimal r = rounded(ax, 0, [decimals](int) { return decimals; });
    if (r.exponent < 0 || r.exponent > decimals)
      return edit_exponent(value, width, decimals, scale);
    fixed_decimals = decimals - r.exponent;
  }
  // The scale factor has no effect on the fixed form.
  const std::string fixed = edit_fixed(value, width - 4, fixed_decimals);
  if (width - 4 <= 0 || fixed.find('*') != std::string::npos)
    return stars(width);
  return fixed + "    ";
}

}  // namespace kestrel
