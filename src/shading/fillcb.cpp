/*
 * Defines the run's band record and its legend box count, which starts at 0.
 */
#include "shading/fillcb.h"
namespace kestrel {
Fillcb fillcb;
int pat = 0;
}
