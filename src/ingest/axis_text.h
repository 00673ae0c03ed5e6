// How axes and numbers are named in notices and on card 2.
#pragma once

#include <cstddef>
#include <string>

#include "ingest/section.h"

namespace kestrel::ingest {

// A number as short as it reads back well ("%.6g").
std::string number_text(double v);

// "NAME (UNITS)" in capitals within `width` characters: the name loses its
// remarks (in parentheses) and then whole words before it is cut, the
// units never; no units, no parentheses.
std::string fitted_title(const std::string& name, const std::string& units, std::size_t width);

// Units in capitals, common ones shortened ("DEG N", "HPA", "K", "H" for
// "hours since ...").
std::string short_units(const std::string& units);

// The axis's units as a title writes them: common units shortened ("DEG N",
// "HPA", "H" for "hours since ..."), "INDEX" for an axis numbered by index.
std::string axis_units(const Axis& a);

// The axis title of card 2, at most 20 characters: the title given, or the
// long name (or the dimension's name) and the units.
std::string axis_title(const Axis& a);

}  // namespace kestrel::ingest
