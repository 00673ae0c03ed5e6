// Card 2 of a deck for the section: the axis titles in columns 1-20 and
// 41-60, XMIN/XMAX in 21-40 and YMIN/YMAX in 61-80 (E10.0 fields), taken
// from the record axis (horizontal) and the value axis (vertical).
#pragma once

#include <string>

#include "ingest/section.h"

namespace kestrel::ingest {

// The 80-column card, without a line end.
std::string card2(const Section& s);

// A number right-justified in 10 columns, with as many digits as fit.
std::string e10_field(double v);

}  // namespace kestrel::ingest
