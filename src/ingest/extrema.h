// How many highs and lows a section holds, as CONPACK would label them:
// points greater (or less) than every other point of the square around them
// that CONPACK searches by default.
#pragma once

#include <cstddef>

#include "ingest/section.h"

namespace kestrel::ingest {

// The count of highs and lows, counted no further than `enough` + 1;
// missing points are neither.
std::size_t count_highs_lows(const Section& s, std::size_t enough);

}  // namespace kestrel::ingest
