#include "run/run_start.h"

#include <cstdio>
#include <exception>

#include "io/ends.h"
#include "io/standard_streams.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "run/workstation.h"
#include "records/host.h"
#include "run/end_hints.h"
#include "run/guards.h"
#include "run/termination.h"

namespace kestrel {
namespace {

// The data file on unit 11, the card deck on 5, the listing on 6.
void bind_units(Binding& b, int argc, char** argv) {
  int NF = 3;
  jclpnt(b.jclpnta, b.jclpntd, b.jclpntp, b.jclpntr, NF, {kDataUnit, kCardUnit, kListingUnit},
         argc, argv);
}

// Every unit written out and closed, at every end of the process.
int finish(int status) {
  disarm_library_stop_guard();
  try {
    if (!units::close_all() && status == 0) status = kUnwritten;
  } catch (...) {
  }
  return status;
}

int fail(const char* what) {
  std::fflush(stdout);
  std::fprintf(stderr, "kestrel: run aborted: %s\n", what);
  return finish(134);
}

// The exit status of the exception in flight.
int end_of_current() {
  try {
    throw;
  } catch (const RunEnd& end) {
    return finish(end.exit_status);
  } catch (const std::exception& e) {
    return fail(e.what());
  } catch (...) {
    return fail("unexpected failure");
  }
}

}  // namespace

void start_run(Binding& binding, int argc, char** argv) {
  fill_closed_standard_streams();
  // Before the card feed and "gmeta": both are shared in the directory.
  hold_working_directory();
  arm_library_stop_guard();
  set_floating_point_mode();
  check_host();
  note_command_line_files(argc, argv);
  bind_units(binding, argc, argv);
  share_unit6_with_library();
  units::rewind(kDataUnit);
  pstart(output_kind_from_environment());
}

int finish_run() {
  try {
    throw;
  } catch (const RunStop& stop) {
    try {
      end_stopped_run(stop);
    } catch (...) {
      return end_of_current();
    }
  } catch (...) {
    return end_of_current();
  }
}

}  // namespace kestrel
