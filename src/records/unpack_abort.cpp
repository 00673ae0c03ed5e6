/*
 * Writes an unpacking error as one line on the listing unit, then ends the run as an unpack error
 * whose message leaves out the lead.
 */
#include "records/unpack_abort.h"

#include <string>

#include "io/ends.h"
#include "io/unit_numbers.h"
#include "io/units.h"

namespace kestrel {

void unpack_abort(std::string_view lead, std::string_view routine,
                  std::string_view what) {
  const std::string message = std::string(routine) + ": " + std::string(what);
  units::write_line(kListingUnit, std::string(lead) + message);
  stop_run(End::UnpackError, message);
}

}  // namespace kestrel
