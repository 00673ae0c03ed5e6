// Card 1 columns 62-75: four numeric fields that a run reads for no effect,
// or the words that ask for logarithmic axes. The words begin with the
// letters "LOG", which no number can hold, so a deck whose columns hold
// numbers reads as it always has.
#pragma once

#include <string>
#include <string_view>

namespace kestrel {

struct AxisWords {
  enum class Kind { Numbers, Words, Bad } kind = Kind::Numbers;
  bool log_x = false;
  bool log_y = false;
  std::string why;  // for Bad: what is wrong with the words
};

inline constexpr int kAxisWordsFirst = 62;  // 1-based columns
inline constexpr int kAxisWordsLast = 75;

// The words of columns 62-75 of a card 1 line (a short line reads as if
// padded with blanks): "LOG" followed by X, Y or both, blanks anywhere and
// letters of either case, as "LOG Y" or "LOG XY".
AxisWords read_axis_words(std::string_view line);

// Columns 62-75 as they stand.
std::string axis_word_columns(std::string_view line);

// The line with columns 62-75 blanked, for the numeric fields' reader.
std::string without_axis_words(std::string_view line);

}  // namespace kestrel
