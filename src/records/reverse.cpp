#include "records/host.h"
#include "io/run_end.h"

namespace kestrel {

void reverse(int32_t& WORD, int NBYTES) {
  // An 8-byte reversal belongs to hosts with 64-bit words, which this build
  // refuses at start-up; on a 4-byte word it would reach past the word.
  if (NBYTES != 4) abort_run("REVERSE CALLED WITH INVALID NBYTES");
  const uint32_t u = static_cast<uint32_t>(WORD);
  WORD = static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) |
                              ((u << 8) & 0xFF0000u) | (u << 24));
}

}  // namespace kestrel
