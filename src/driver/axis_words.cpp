/*
 * Reads card 1 columns 62-75, treating a short line as padded with blanks. read_axis_words parses
 * a blank-free, upper-case copy of those columns as the LOG words. The other two functions return
 * the columns as written or blank them out.
 */
#include "driver/axis_words.h"

#include <cctype>

namespace kestrel {
namespace {

std::string squeezed_upper(std::string_view line) {
  std::string s;
  for (int c = kAxisWordsFirst; c <= kAxisWordsLast; ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    const char ch = i < line.size() ? line[i] : ' ';
    if (ch != ' ') s += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  return s;
}

}  // namespace

AxisWords read_axis_words(std::string_view line) {
  AxisWords w;
  const std::string s = squeezed_upper(line);
  // Only text starting with LOG is taken as words; numbers or blank columns leave the kind
  // Numbers.
  if (s.rfind("LOG", 0) != 0) return w;  // numbers, or blank
  w.kind = AxisWords::Kind::Words;
  const std::string axes = s.substr(3);
  for (const char a : axes) {
    // Any letter other than X binds to log_y. The check below refuses it when it is not Y, or when
    // its flag is already set, as in "LOGXX"; "LOGYX" sets both flags.
    bool& flag = a == 'X' ? w.log_x : w.log_y;
    if ((a != 'X' && a != 'Y') || flag) {
      w.kind = AxisWords::Kind::Bad;
      w.why = "'" + s + "' is not LOG X, LOG Y or LOG XY";
      return w;
    }
    flag = true;
  }
  // "LOG" alone leaves the loop with no letters read and is refused here.
  if (axes.empty()) {
    w.kind = AxisWords::Kind::Bad;
    w.why = "LOG names no axis: write LOG X, LOG Y or LOG XY";
  }
  return w;
}

std::string axis_word_columns(std::string_view line) {
  std::string s;
  for (int c = kAxisWordsFirst; c <= kAxisWordsLast; ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    s += i < line.size() ? line[i] : ' ';
  }
  return s;
}

std::string without_axis_words(std::string_view line) {
  std::string s(line);
  // Pads to column 75 so every blanked index is in range; columns past 75 are kept.
  if (s.size() < static_cast<std::size_t>(kAxisWordsLast)) s.resize(kAxisWordsLast, ' ');
  for (int c = kAxisWordsFirst; c <= kAxisWordsLast; ++c) s[static_cast<std::size_t>(c - 1)] = ' ';
  return s;
}

}  // namespace kestrel
