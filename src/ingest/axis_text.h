// How axes and numbers are named in notices and on card 2.
#pragma once

#include <string>

#include "ingest/section.h"

namespace kestrel::ingest {

// A number as short as it reads back well ("%.6g").
std::string number_text(double v);

// The axis title of card 2, at most 20 characters: the long name (or the
// dimension's name) and the units in parentheses where they fit, common
// units shortened.
std::string axis_title(const Axis& a);

}  // namespace kestrel::ingest
