// The records of the data file read into the store G, one row each.
#pragma once

#include "driver/blanck.h"
#include "driver/icom.h"

namespace kestrel {

// NT records of LX values each, read into G.
struct SectionShape {
  int nt = 0;
  int lx = 0;
};

// Unit 11 from its start into G of `blanck`, through `icom`; the label of
// every record taken goes to `last_label`. The run ends by pxit with -101
// to -104 on a file that gives no section.
SectionShape read_records(Blanck& blanck, Icom& icom, LabelWords& last_label);

}  // namespace kestrel
