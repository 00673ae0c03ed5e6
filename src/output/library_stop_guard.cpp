#include "output/library_stop_guard.h"

#include <cstdio>
#include <cstdlib>

#include "io/units.h"

// The Fortran runtime's FLUSH: writes out every Fortran unit, so that the
// library's own message (on its unit 6) is not lost when the process ends
// at once. Weak, because programs without the Fortran runtime (the unit
// tests) link this file too.
extern "C" void _gfortran_flush_i4(int* unit) __attribute__((weak));

namespace kestrel {
namespace {

bool run_in_progress = false;

void on_exit_during_run() {
  if (!run_in_progress) return;
  run_in_progress = false;
  if (_gfortran_flush_i4 != nullptr) _gfortran_flush_i4(nullptr);
  std::fflush(stdout);
  units::close_all();
  std::fputs(
      "kestrel: the graphics library stopped the run on a fatal error "
      "(its message is in the listing); run aborted, nothing merged\n",
      stderr);
  std::_Exit(134);
}

}  // namespace

void arm_library_stop_guard() {
  static const bool installed = [] {
    std::atexit(on_exit_during_run);
    return true;
  }();
  (void)installed;
  run_in_progress = true;
}

void disarm_library_stop_guard() { run_in_progress = false; }

}  // namespace kestrel
