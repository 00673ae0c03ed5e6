/*
 * The program's single section store and record buffer, as namespace-scope objects.
 */
#include "driver/blanck.h"
#include "driver/icom.h"

namespace kestrel {
Blanck blanck;
Icom icom;
}  // namespace kestrel
