// Compiled as a source of the records module, which links only the modules
// below it: the driver's headers are not on its include path, so this
// include must fail to compile.
#include "driver/plot.h"
