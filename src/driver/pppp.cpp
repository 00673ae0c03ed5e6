#include "driver/pppp.h"
namespace kestrel { Pppp pppp; }
