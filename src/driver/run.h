// The state of one run of kestrel, made by main and handed to the stages
// that need it: the cards, which live as long as the run (a plot keeps
// what the previous one left in the fields it does not set), and the work
// arrays of the contour and shading sequence.
#pragma once

#include "driver/plot.h"
#include "driver/work_arrays.h"

namespace kestrel {

struct Run {
  Card1 c1;
  Card2 c2;
  Card3 c3;
  WorkArrays work;
};

}  // namespace kestrel
