#include "shading/fillco.h"

namespace kestrel {
Fillco fillco;  // all cells 1 until the first dot fill
}
