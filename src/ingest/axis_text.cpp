#include "ingest/axis_text.h"

#include <cstdio>
#include <utility>

namespace kestrel::ingest {

namespace {

constexpr std::size_t kTitleWidth = 20;

// Units as model files spell them, and as an axis title has room for.
const std::pair<const char*, const char*> kShortUnits[] = {
    {"degrees_north", "deg N"}, {"degree_north", "deg N"}, {"degrees_N", "deg N"},
    {"degrees_east", "deg E"},  {"degree_east", "deg E"},  {"degrees_E", "deg E"},
    {"degrees", "deg"},         {"millibars", "mb"},       {"millibar", "mb"},
};

std::string short_units(const std::string& units) {
  for (const auto& [long_form, short_form] : kShortUnits)
    if (units == long_form) return short_form;
  return units;
}

// AUTOGRAPH takes an apostrophe as the start of a function code.
std::string plain(std::string s) {
  for (char& c : s)
    if (c == '\'' || static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
      c = ' ';
  return s;
}

}  // namespace

std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

std::string axis_title(const Axis& a) {
  const std::string name = plain(a.long_name.empty() ? a.name : a.long_name);
  const std::string units = plain(short_units(a.units));
  if (!units.empty()) {
    const std::string both = name + " (" + units + ")";
    if (both.size() <= kTitleWidth) return both;
  }
  return name.substr(0, kTitleWidth);
}

}  // namespace kestrel::ingest
