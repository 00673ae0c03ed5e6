// agchnl: AUTOGRAPH's numeric-label hook. The labels stay as AUTOGRAPH
// builds them; the hook exists so that the library's default is replaced by
// the program's own.
#include "contour/hooks.h"

namespace kestrel {

void agchnl(int, float, char*, int, int&, int&, char*, int, int&) {}

}  // namespace kestrel
