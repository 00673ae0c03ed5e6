// Turning decreasing axes round: the program draws the first record on the
// left and the first value of a record at the bottom, and card 2 needs
// XMIN < XMAX and YMIN < YMAX, so both axes must increase.
#pragma once

#include <string>
#include <vector>

#include "ingest/section.h"

namespace kestrel::ingest {

// Reverses the records (x) or the values of every record (y) where that axis
// decreases, and returns one notice per axis turned.
std::vector<std::string> turn_decreasing_axes(Section& s);

}  // namespace kestrel::ingest
