#include <cstring>

#include "records/host.h"

namespace kestrel {

// 16909060 is 0x01020304: its third byte in memory is 2 only when the low
// byte comes first.
bool lendian() {
  const int32_t probe = 16909060;
  unsigned char bytes[4];
  std::memcpy(bytes, &probe, 4);
  return bytes[2] == 2;
}

}  // namespace kestrel
