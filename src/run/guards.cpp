#include "run/guards.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "io/ends.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "output/file_lock.h"

// The Fortran runtime's FLUSH: writes out a Fortran unit (every unit for a
// null argument). Weak, because programs without the Fortran runtime (the
// unit tests) link this file too.
extern "C" void _gfortran_flush_i4(int* unit) __attribute__((weak));

namespace kestrel {

void hold_working_directory(std::chrono::milliseconds wait) {
  // Kept open to the end of the process: closing it would drop the lock.
  static int held = -1;
  if (held >= 0) return;
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the graphics start reports an unusable directory
  if (lock_within(fd, wait) == LockOutcome::Busy) {
    ::close(fd);
    std::fprintf(stderr,
                 "Could not lock the working directory within %lld seconds\n",
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::seconds>(wait)
                         .count()));
    throw RunEnd{255};
  }
  held = fd;
}

// ---- The graphics library's own end ------------------------------------------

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

// ---- One unit 6 for the program and the library -------------------------------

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
