// cpchil: CONPACK's line-label hook. Line labels keep the texts that conls
// gave them.
#include "contour/hooks.h"

namespace kestrel {

void cpchil(int) {}

}  // namespace kestrel
