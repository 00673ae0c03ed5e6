#include "ingest/axis_text.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace kestrel::ingest {

namespace {

constexpr std::size_t kTitleWidth = 20;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// AUTOGRAPH takes an apostrophe as the start of a function code.
std::string plain(std::string s) {
  for (char& c : s)
    if (c == '\'' || static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
      c = ' ';
  return s;
}

// Units as model files spell them (compared in capitals), and as an axis
// title has room for.
const std::pair<const char*, const char*> kShortUnits[] = {
    {"DEGREES_NORTH", "DEG N"}, {"DEGREE_NORTH", "DEG N"}, {"DEGREES_N", "DEG N"},
    {"DEGREE_N", "DEG N"},      {"DEGREES_EAST", "DEG E"}, {"DEGREE_EAST", "DEG E"},
    {"DEGREES_E", "DEG E"},     {"DEGREE_E", "DEG E"},     {"DEGREES", "DEG"},
    {"MILLIBARS", "MB"},        {"MILLIBAR", "MB"},        {"MBAR", "MB"},
    {"HECTOPASCAL", "HPA"},     {"HECTOPASCALS", "HPA"},   {"PASCAL", "PA"},
    {"DEGK", "K"},              {"KELVIN", "K"},           {"DEGC", "C"},
    {"HOURS", "H"},             {"HOUR", "H"},             {"HR", "H"},
    {"DAYS", "D"},              {"DAY", "D"},              {"MINUTES", "MIN"},
    {"SECONDS", "S"},           {"METERS", "M"},           {"METRES", "M"},
    {"GEOPOTENTIAL METERS", "GPM"}, {"KILOMETRES", "KM"},  {"KILOMETERS", "KM"},
};

}  // namespace

std::string short_units(const std::string& units) {
  std::string u = upper(units);
  if (const auto since = u.find(" SINCE "); since != std::string::npos) u.resize(since);
  for (const auto& [long_form, short_form] : kShortUnits)
    if (u == long_form) return short_form;
  return plain(u);
}

namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

std::string fitted_title(const std::string& name, const std::string& units, std::size_t width) {
  const std::string n = upper(plain(name));
  const std::string u = plain(units);
  if (u.empty()) return trimmed(n.substr(0, width));
  const std::string tail = " (" + u + ")";
  if (tail.size() + 1 > width) return trimmed((n + tail).substr(0, width));
  return trimmed(n.substr(0, width - tail.size())) + tail;
}

std::string axis_units(const Axis& a) {
  return a.is_index ? "INDEX" : short_units(a.units);
}

std::string axis_title(const Axis& a) {
  const std::string name = a.long_name.empty() ? a.name : a.long_name;
  return fitted_title(name, axis_units(a), kTitleWidth);
}

}  // namespace kestrel::ingest
