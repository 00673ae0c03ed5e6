// NCAR Graphics ends the process itself on a fatal error (SETER and GKS
// print their message and execute a Fortran STOP, which exits with status
// 0). That would report a failed run as a success to the job script, so
// while a run is in progress an exit handler turns such an end into an
// abort: the library's message is written out, the units are closed, a
// notice goes to standard error and the exit status is 134. Nothing is
// merged into "aaasput".
#pragma once

namespace kestrel {

// Install the handler (once) and mark the run as in progress.
void arm_library_stop_guard();
// The run ends by its own decision: exits from now on are not interfered with.
void disarm_library_stop_guard();

}  // namespace kestrel
