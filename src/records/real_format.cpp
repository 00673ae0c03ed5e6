/*
 * Classifies the host's 8-byte real by copying a fixed double into two 32-bit words and comparing
 * those words with patterns that are known for each format.
 */
#include "records/real_format.h"

#include <cstdint>
#include <cstring>

#include "records/host.h"

namespace kestrel {

RealFormat host_real_format() {
  const double root2 = 1.4142135623730951;
  uint32_t words[2];
  std::memcpy(words, &root2, sizeof words);
  if (words[0] == 0x4116A09Eu) return RealFormat::Ibm;
  if (words[0] == 0x4001B504u) return RealFormat::Cray;
  if (words[0] == 0x3FF6A09Eu) return RealFormat::IeeeHighFirst;
  // The low-word-first IEEE pattern is looked for in the second word, and only on a host whose
  // me32o64 reports 2.
  if (me32o64() == 2 && words[1] == 0x3FF6A09Eu) return RealFormat::IeeeLowFirst;
  return RealFormat::Unknown;
}

}  // namespace kestrel
