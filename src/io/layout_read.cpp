// Reading cards by a layout: fixed columns into integers, reals and texts.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "io/layout.h"
#include "io/units.h"

namespace kestrel {
namespace {

// Blanks in a numeric field mean nothing (Fortran's default BLANK='NULL').
std::string without_blanks(std::string_view field) {
  std::string s;
  for (char c : field)
    if (c != ' ') s += c;
  return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An optional sign and decimal digits; all blank is 0.
bool parse_integer(std::string_view field, long long& out) {
  const std::string s = without_blanks(field);
  out = 0;
  if (s.empty()) return true;
  std::size_t i = 0;
  const bool negative = s[0] == '-';
  if (s[0] == '+' || s[0] == '-') ++i;
  if (i == s.size()) return false;  // a sign alone
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    if (v > 1LL << 40) return false;  // far beyond any integer item
  }
  out = negative ? -v : v;
  return true;
}

// Sign, digits with an optional point, an optional exponent (E, D or Q and a
// signed integer, or a signed integer alone after the digits). Without a
// point the last `decimals` digits are decimals. All blank is 0.
bool parse_real(std::string_view field, int decimals, float& out) {
  const std::string s = without_blanks(field);
  out = 0;
  if (s.empty()) return true;
  std::size_t i = 0;
  const bool negative = s[0] == '-';
  if (s[0] == '+' || s[0] == '-') ++i;
  std::string digits;
  int fraction_digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (is_digit(s[i])) {
      digits += s[i];
      if (point) ++fraction_digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return false;
  long exponent = 0;
  if (i < s.size()) {
    const char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q')
      ++i;
    else if (c != '+' && c != '-')
      return false;
    bool exp_negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      exp_negative = s[i] == '-';
      ++i;
    }
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
      if (!is_digit(s[i])) return false;
      // Past this the value is zero or overflows either way.
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (exp_negative) exponent = -exponent;
  }
  exponent -= point ? fraction_digits : decimals;
  // The decimal text converted once, so the float is correctly rounded.
  const std::string text = (negative ? "-" : "") + digits + "e" +
                           std::to_string(exponent);
  errno = 0;
  const float v = std::strtof(text.c_str(), nullptr);
  if (std::isinf(v)) return false;  // beyond the range of a real
  out = v;
  return true;
}

// Columns [first, first + width) of the line, blank beyond its end.
std::string columns(std::string_view line, std::size_t first,
                    std::size_t width) {
  std::string f(width, ' ');
  if (first < line.size())
    line.substr(first, width).copy(f.data(), std::min(width, line.size() - first));
  return f;
}

[[noreturn]] void kind_mismatch(const Layout& layout, std::size_t item) {
  throw std::invalid_argument("layout \"" + layout.text() + "\": item " +
                              std::to_string(item + 1) +
                              " does not suit its descriptor");
}

// Store one field into one target; false when the field cannot be read.
bool store(const Layout& layout, const Layout::Node& node,
           std::string_view field, const Target& target, std::size_t index) {
  if (node.op == Layout::Op::A) {
    if (target.kind != Target::Kind::Text) kind_mismatch(layout, index);
    // Fortran: a field at least as wide as the item gives its rightmost
    // characters, a narrower one is left-justified and blank-padded.
    char* p = static_cast<char*>(target.p);
    if (field.size() >= target.len) {
      field.substr(field.size() - target.len).copy(p, target.len);
    } else {
      field.copy(p, field.size());
      std::fill(p + field.size(), p + target.len, ' ');
    }
    return true;
  }
  if (target.kind == Target::Kind::Text) kind_mismatch(layout, index);
  if (node.op == Layout::Op::I) {
    long long v;
    if (!parse_integer(field, v)) return false;
    if (target.kind == Target::Kind::Real) {
      *static_cast<float*>(target.p) = static_cast<float>(v);
      return true;
    }
    if (v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
      return false;
    *static_cast<int*>(target.p) = static_cast<int>(v);
    return true;
  }
  float v;
  if (!parse_real(field, node.decimals, v)) return false;
  if (target.kind == Target::Kind::Real) {
    *static_cast<float*>(target.p) = v;
    return true;
  }
  // An integer item under E, F or G takes the whole part, as Fortran's
  // assignment of a real to an integer does.
  if (!(std::fabs(v) < 2147483648.0f)) return false;
  *static_cast<int*>(target.p) = static_cast<int>(v);
  return true;
}

bool is_data(Layout::Op op) {
  return op == Layout::Op::A || op == Layout::Op::I || op == Layout::Op::E ||
         op == Layout::Op::F || op == Layout::Op::G;
}

struct Failure {
  bool end = false;  // the next line was wanted and there was none
  FieldError error;
};

// Read the targets from `line` and, when "/" or the reuse of the layout
// asks for more, from the lines `next_line` gives (false: none left).
std::optional<Failure> read_lines(const Layout& layout, std::string line,
                                  const std::function<bool(std::string&)>& next_line,
                                  const Targets& targets) {
  const auto& nodes = layout.nodes();
  // A card file written with CR LF line ends reads as with LF alone.
  auto drop_carriage_return = [](std::string& l) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
  };
  drop_carriage_return(line);
  std::size_t column = 0, t = 0, i = 0;
  bool took_target = false;
  for (;;) {
    if (i == nodes.size()) {
      if (t >= targets.size() || !took_target) return std::nullopt;
      if (!next_line(line)) return Failure{true, {}};
      drop_carriage_return(line);
      column = 0;
      i = layout.reversion();
      took_target = false;
      continue;
    }
    const Layout::Node& node = nodes[i++];
    if (is_data(node.op)) {
      if (t >= targets.size()) return std::nullopt;
      const Target& target = targets[t];
      const std::size_t width =
          node.width > 0 ? static_cast<std::size_t>(node.width)
          : target.kind == Target::Kind::Text ? target.len
                                              : 0;
      const std::string field = columns(line, column, width);
      if (!store(layout, node, field, target, t))
        return Failure{false,
                       {static_cast<int>(column) + 1,
                        static_cast<int>(column + width), field}};
      column += width;
      ++t;
      took_target = true;
      continue;
    }
    switch (node.op) {
      case Layout::Op::Skip:
        column += static_cast<std::size_t>(node.width);
        break;
      case Layout::Op::Literal:  // passes over its own columns
        column += node.text.size();
        break;
      case Layout::Op::Slash:
        if (!next_line(line)) return Failure{true, {}};
        drop_carriage_return(line);
        column = 0;
        break;
      case Layout::Op::Colon:
        if (t >= targets.size()) return std::nullopt;
        break;
      default:  // the scale factor does not change reading here
        break;
    }
  }
}

}  // namespace

void append_char_targets(Targets& targets, std::span<char> text) {
  for (char& c : text) targets.push_back(into(std::span<char>(&c, 1)));
}

std::optional<FieldError> read_fields(const Layout& layout,
                                      std::string_view line,
                                      const Targets& targets) {
  // Further lines of a one-card read are blank.
  auto blank_line = [](std::string& next) {
    next.clear();
    return true;
  };
  const auto failure =
      read_lines(layout, std::string(line), blank_line, targets);
  if (!failure) return std::nullopt;
  return failure->error;
}

ReadOutcome read(int unit, const Layout& layout, const Targets& targets) {
  std::string line;
  const auto status = units::read_line(unit, line);
  if (status == units::Status::End) return {ReadOutcome::Status::End, ""};
  if (status == units::Status::Error)
    return {ReadOutcome::Status::Error,
            units::file_name(unit) + ", line " +
                std::to_string(units::line_number(unit) + 1) +
                ": cannot read the line"};
  auto next_line = [unit](std::string& next) {
    return units::read_line(unit, next) == units::Status::Ok;
  };
  const auto failure = read_lines(layout, line, next_line, targets);
  if (!failure) return {ReadOutcome::Status::Ok, ""};
  if (failure->end) return {ReadOutcome::Status::End, ""};
  const FieldError& e = failure->error;
  return {ReadOutcome::Status::Error,
          units::file_name(unit) + ", line " +
              std::to_string(units::line_number(unit)) + ", columns " +
              std::to_string(e.first_column) + "-" +
              std::to_string(e.last_column) + ": cannot read '" + e.field +
              "'"};
}

}  // namespace kestrel
