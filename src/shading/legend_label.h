// The text of a legend label: a contour level written by the legend's number
// rules into 10 characters.
#pragma once

#include <string>

namespace kestrel {

// TLBL for level value v, blank-padded to 10 characters: "0" near zero,
// E10.1 for large and small magnitudes, otherwise F8.3, F7.2, F6.1 or I7 by
// the decimals the value needs.
std::string legend_label(float v);

// How many of the first three decimals of |v| are needed (0 to 3).
int legend_decimals(float a);

}  // namespace kestrel
