#include <bit>
#include <cfloat>
#include <climits>
#include <limits>
#include <string>

#include "io/units.h"
#include "records/host.h"
#include "records/real_format.h"
#include "io/run_end.h"
#include "io/unit_numbers.h"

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

}  // namespace kestrel
