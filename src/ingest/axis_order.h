// Which way the axes run. The program draws the first record on the left
// and the first value of a record at the bottom; card 2 can run either axis
// the other way. The converters put the records in increasing order of
// their coordinate, and the values of a record with their physical up
// upward: a pressure axis, or one whose CF "positive" is "down" (a depth),
// decreasing (the surface of the earth or of the sea at the bottom or the
// top), any other increasing (a height from zero at the bottom).
#pragma once

#include <string>
#include <vector>

#include "ingest/section.h"

namespace kestrel::ingest {

// Which axes decreased as the file gave them.
struct FileOrder {
  bool x_decreased = false, y_decreased = false;
};

// Turns both axes to increase, as regridding and the missing-point search
// need, and says which were turned.
FileOrder turn_increasing(Section& s);

// The final order of an increasing section: the axis of values (y) turned
// to decrease upward where it grows downward. Returns one notice for each axis whose order
// now differs from the file's.
std::vector<std::string> keep_up(Section& s, const FileOrder& file);

}  // namespace kestrel::ingest
