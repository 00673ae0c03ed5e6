#include "records/nc4to8.h"

#include <cstring>

#include "records/host.h"

namespace kestrel {

namespace {

// The one-time set-up of nc4to8: the host description and the byte order in
// which the four characters are assembled into a word.
struct Nc4to8State {
  bool FRSTCLL = true;
  int IFLAG = 0;
  int IORDR[4] = {1, 2, 3, 4};
};
Nc4to8State state;

void first_call() {
  machtyp.MACHINE = me32o64();
  machtyp.INTSIZE = inteflt();
  if (lendian()) {
    const int le[4] = {4, 3, 2, 1};
    std::memcpy(state.IORDR, le, sizeof le);
  }
  state.IFLAG = -99;
  state.FRSTCLL = false;
}

}  // namespace

int32_t nc4to8(std::string_view TEXT) {
  if (state.FRSTCLL || state.IFLAG != -99) first_call();
  unsigned char C4[8];
  std::memset(C4, ' ', sizeof C4);
  std::memcpy(C4, TEXT.data(), TEXT.size() < 4 ? TEXT.size() : 4);
  uint32_t word = 0;
  for (int k = 0; k < 4; ++k)
    word = (word << 8) | C4[state.IORDR[k] - 1];
  return static_cast<int32_t>(word);
}

}  // namespace kestrel
