// Field preparation: the records of the data file read into the store G,
// transposed into the section F and scaled (field_records.h,
// field_transpose.h, field_scale.h).
#pragma once

#include "driver/blanck.h"
#include "driver/icom.h"
#include "driver/plot.h"

namespace kestrel {

// Read the records of unit 11 into the store G of `blanck` through the
// record buffer `icom`, transpose into F, scale. The label of the last
// record read is kept in `last_label`.
Section prepare_field(Card1& c1, Blanck& blanck, Icom& icom, LabelWords& last_label);

}  // namespace kestrel
