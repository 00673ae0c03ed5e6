// The end of a run by its own decision: the termination line on unit 6,
// the hints on standard error, the exit status from the status table and,
// for a graphics run, the failure notice, the graphics closed and the merge
// of "gmeta" into "aaasput".
#pragma once

#include <string>
#include <string_view>

#include "io/ends.h"

namespace kestrel {

// The caller's name cut or blank-padded to 8 characters, as the termination
// line and the failure notice write it.
std::string name8(std::string_view name);

// The 104-character line "('0',A8,'  END  ',A8,9A8,I8)": dashes for N >= 0,
// asterisks for N < 0.
std::string termination_line(std::string_view name, int n);

// The exit status of a run that ends with `routine` and status N: the
// status table's, and for a pair the table has no row for, 0 for N >= 0
// and N < -100 and 134 otherwise.
int exit_status_of(std::string_view routine, int n);

// Write the termination line on unit 6 and end the run as the status table
// says (an abort notice on standard error when it exits 134), with the
// hints. Never returns: throws RunEnd.
[[noreturn]] void xit(End end);
[[noreturn]] void xit(std::string_view name, int n);

// The end of every graphics run: the failure notice over the picture for a
// negative status, the graphics closed, the termination line, the hints
// and the merge. Throws RunEnd with the process's exit status after the
// merge (0), the abort (134) or a failed merge (255).
// (graphics_end.cpp: only the programs that draw link it.)
[[noreturn]] void pxit(End end);
[[noreturn]] void pxit(std::string_view name, int n);

// Ends the run a routine below asked to end (`RunStop`): through xit for an
// end with a termination line, else the abort with its notice and hints.
[[noreturn]] void end_stopped_run(const RunStop& stop);

// The same in a graphics run: the ends of the plot driver (KESTREL, CONLS)
// through pxit, the others as end_stopped_run (graphics_end.cpp).
[[noreturn]] void end_stopped_plot(const RunStop& stop);

}  // namespace kestrel
