#include "ingest/axis_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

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

namespace {

// The name without its remarks: text in parentheses or brackets.
std::string without_remarks(const std::string& name) {
  std::string out;
  int depth = 0;
  for (char c : name) {
    if (c == '(' || c == '[') ++depth;
    else if ((c == ')' || c == ']') && depth > 0) --depth;
    else if (depth == 0) out += c;
  }
  return out;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::string w;
  for (char c : text + " ") {
    if (c != ' ') w += c;
    else if (!w.empty()) words.push_back(w), w.clear();
  }
  return words;
}

std::string joined_words(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

// A name made to fit `width` by whole words: what follows a preposition
// goes first ("HYBRID LEVEL AT LAYER MIDPOINTS"), then the leading words,
// which in English qualify the last ("ELAPSED TIME"); a single word left
// too long is cut.
std::string shortened(const std::string& name, std::size_t width) {
  std::vector<std::string> words = words_of(name);
  if (joined_words(words).size() <= width) return joined_words(words);
  static const char* const kPrepositions[] = {"AT",   "OF",    "ON",    "IN",  "FOR",
                                              "FROM", "ABOVE", "BELOW", "WITH"};
  for (std::size_t k = 1; k < words.size(); ++k)
    if (std::find(std::begin(kPrepositions), std::end(kPrepositions), words[k]) !=
        std::end(kPrepositions)) {
      words.resize(k);
      break;
    }
  while (words.size() > 1 && joined_words(words).size() > width) words.erase(words.begin());
  return trimmed(joined_words(words).substr(0, width));
}

}  // namespace

std::string fitted_title(const std::string& name, const std::string& units, std::size_t width) {
  std::string n = upper(plain(without_remarks(name)));
  if (words_of(n).empty()) n = upper(plain(name));
  const std::string u = plain(units);
  if (u.empty()) return shortened(n, width);
  const std::string tail = " (" + u + ")";
  if (tail.size() + 1 > width) return trimmed((n + tail).substr(0, width));
  return shortened(n, width - tail.size()) + tail;
}

std::string axis_units(const Axis& a) {
  return a.is_index ? "INDEX" : short_units(a.units);
}

std::string axis_title(const Axis& a) {
  if (!a.title.empty()) return a.title;
  const std::string name = a.long_name.empty() ? a.name : a.long_name;
  return fitted_title(name, axis_units(a), kTitleWidth);
}

}  // namespace kestrel::ingest
