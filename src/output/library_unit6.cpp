#include "output/library_unit6.h"

#include <unistd.h>

#include "io/unit_numbers.h"
#include "io/units.h"

// The Fortran runtime's FLUSH. Weak, because programs without the Fortran
// runtime (the unit tests) link this file too.
extern "C" void _gfortran_flush_i4(int* unit) __attribute__((weak));

namespace kestrel {
namespace {

std::FILE* started_stdout = nullptr;

void write_out_library_unit6() {
  static int six = kListingUnit;
  if (_gfortran_flush_i4 != nullptr) _gfortran_flush_i4(&six);
}

// The listing file takes the place of descriptor 1, where the runtime's
// unit 6 writes; the original standard output is kept on a descriptor of
// its own. Both share the listing's open file, so its place in the file.
void point_standard_output_at(int listing) {
  std::fflush(stdout);
  const int kept = ::dup(STDOUT_FILENO);
  if (kept < 0) return;
  if (::dup2(listing, STDOUT_FILENO) < 0) {
    ::close(kept);
    return;
  }
  started_stdout = ::fdopen(kept, "w");
}

}  // namespace

void share_unit6_with_library() {
  units::share_with(kListingUnit, write_out_library_unit6);
  const int listing = units::descriptor(kListingUnit);
  if (listing >= 0 && listing != STDOUT_FILENO) point_standard_output_at(listing);
}

std::FILE* standard_output() {
  return started_stdout != nullptr ? started_stdout : stdout;
}

}  // namespace kestrel
