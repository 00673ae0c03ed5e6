#include "contour/pppp.h"
namespace kestrel { Pppp pppp; }
