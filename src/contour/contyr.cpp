#include "contour/contyr.h"
namespace kestrel { Contyr contyr; }
