// The text of a contour level, one formatter for the line labels and the
// legend: as few decimals as the value needs (up to three), exponent form
// outside 0.001 .. 9999.
#pragma once

#include <string>

namespace kestrel {

// LLTXT / TLBL for level value v, blank-padded to 10 characters: "0" for
// |v| <= 0.000001, "(1P,E10.1)" for |v| > 9999 or < 0.001 (and NaN), else
// "(F8.3)", "(F7.2)", "(F6.1)" or "(I7)" by the first three decimals of |v|.
// A value too wide for its field is a row of asterisks.
std::string level_text(float v);

// The line label conls gives a level: level_text without leading or
// trailing blanks.
std::string level_label(float v);

// The legend's label of a level: level_text as it stands (10 characters).
std::string legend_label(float v);

}  // namespace kestrel
