// Cards 2 and 3: the axis labels and ranges, and the title.
#pragma once

#include "driver/plot.h"

namespace kestrel {

void read_card2(Card2& c2);  // echoes; end of deck -> pxit -2

void read_card3(Card3& c3);  // echoes; end of deck -> pxit -3

}  // namespace kestrel
