/*
 * Packs the first four characters of a text, blank-padded, into one 32-bit word whose bytes in
 * memory match the text, using an assembly order chosen from the host's byte order.
 */
#include "records/nc4to8.h"

#include <cstring>

#include "records/host.h"

namespace kestrel {

int32_t nc4to8(std::string_view TEXT) {
  // The four characters assembled in the host's byte order.
  static constexpr int kBigEndian[4] = {1, 2, 3, 4};
  static constexpr int kLittleEndian[4] = {4, 3, 2, 1};
  const int* IORDR = lendian() ? kLittleEndian : kBigEndian;
  unsigned char C4[8];
  std::memset(C4, ' ', sizeof C4);
  // Text longer than four characters is cut to four.
  std::memcpy(C4, TEXT.data(), TEXT.size() < 4 ? TEXT.size() : 4);
  uint32_t word = 0;
  for (int k = 0; k < 4; ++k)
    word = (word << 8) | C4[IORDR[k] - 1];
  return static_cast<int32_t>(word);
}

}  // namespace kestrel
