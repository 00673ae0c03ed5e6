#include "records/host.h"

namespace kestrel {

// Both answers are fixed by the types the code is compiled with.
int me32o64(int) { return sizeof(int) >= sizeof(double) ? 1 : 2; }
int inteflt(int) { return sizeof(float) == sizeof(int) ? 1 : 2; }

}  // namespace kestrel
