// check_host and its probes (me32o64, inteflt, lendian), and reverse: the
// host description every reader of labelled record files works with.
#include "records/host.h"

#include <xmmintrin.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cstring>
#include <limits>
#include <string>

#include "io/ends.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/real_format.h"

namespace kestrel {

Machtyp machtyp;

namespace {

// Compile-time part of the host check: what the code assumes of the types.
static_assert(CHAR_BIT == 8);
static_assert(sizeof(float) == 4 && sizeof(double) == 8);
static_assert(std::numeric_limits<float>::is_iec559 &&
              std::numeric_limits<double>::is_iec559);

// Why the host cannot run this build, or empty when it can.
std::string host_problem() {
  if (me32o64() != 2) return "host integers are not 32 bits wide";
  if (inteflt() != 1) return "host reals are not as wide as host integers";
  if (!lendian()) return "the host is not little-endian";
  if (host_real_format() != RealFormat::IeeeLowFirst)
    return "host reals are not IEEE binary64 stored low-order word first";
  return {};
}

}  // namespace

void check_host() {
  machtyp.MACHINE = me32o64();
  machtyp.INTSIZE = inteflt();
  const std::string problem = host_problem();
  if (problem.empty()) return;
  units::write_line(kListingUnit, "0*** ERROR *** UNSUPPORTED HOST: " + problem + ".");
  abort_run("KESTREL cannot read labelled records on this host: " + problem);
}

// Both answers are fixed by the types the code is compiled with.
int me32o64(int) { return sizeof(int) >= sizeof(double) ? 1 : 2; }
int inteflt(int) { return sizeof(float) == sizeof(int) ? 1 : 2; }

// 16909060 is 0x01020304: its third byte in memory is 2 only when the low
// byte comes first.
bool lendian() {
  const int32_t probe = 16909060;
  unsigned char bytes[4];
  std::memcpy(bytes, &probe, 4);
  return bytes[2] == 2;
}

void reverse(int32_t& WORD, int NBYTES) {
  // An 8-byte reversal belongs to hosts with 64-bit words, which this build
  // refuses at start-up; on a 4-byte word it would reach past the word.
  if (NBYTES != 4) abort_run("REVERSE CALLED WITH INVALID NBYTES");
  const uint32_t u = static_cast<uint32_t>(WORD);
  WORD = static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) |
                              ((u << 8) & 0xFF0000u) | (u << 24));
}

void set_floating_point_mode() {
  constexpr unsigned kFlushToZero = 0x8000;
  constexpr unsigned kDenormalsAreZero = 0x0040;
  _mm_setcsr(_mm_getcsr() | kFlushToZero | kDenormalsAreZero);
}

}  // namespace kestrel
