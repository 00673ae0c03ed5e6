// Compiled as a source of the records module: a header of its own and one
// of the module below it are found.
#include "io/units.h"
#include "records/label.h"
