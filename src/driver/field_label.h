// The value at record 3, point 3, and the echo of the last record label.
#pragma once

#include "driver/icom.h"
#include "driver/plot.h"

namespace kestrel {

// PT33: the scaled section's value at record 3, point 3.
float take_pt33(const Section& s);

// The echo of the last record label.
void echo_record_label(const LabelWords& last_label);

}  // namespace kestrel
