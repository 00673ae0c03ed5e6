// The line-label text of a contour level: as few decimals as the value needs
// (up to three), exponent form outside 0.001 .. 9999.
#pragma once

#include <string>

namespace kestrel {

// The label of level value v, without leading or trailing blanks: "0" for
// |v| <= 0.000001, "(1P,E10.1)" for |v| > 9999 or < 0.001, else "(F8.3)",
// "(F7.2)", "(F6.1)" or "(I7)" by the first three decimals of |v|. A value
// too wide for its field is a row of asterisks.
std::string level_label(float v);

}  // namespace kestrel
