#include "contour/arbi.h"
namespace kestrel { Arbi arbi; }
