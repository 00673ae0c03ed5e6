// What a run holds from start to end beside its units: the working
// directory's lock, the guard against the graphics library ending the
// process, and one unit 6 shared with the library. Each is a property of
// the process (a lock held by an open descriptor, an exit handler, the
// descriptor 1), so their state is the process's, not the run's.
#pragma once

#include <chrono>
#include <cstdio>

namespace kestrel {

// ---- One run at a time in a working directory --------------------------------
// Its "gmeta" is shared by every run there, so a run holds an advisory lock
// on the directory from before the graphics workstation writes "gmeta" until
// the process ends, merge included. Runs started together therefore draw and
// merge one after the other instead of writing into each other's "gmeta".

// How long a run waits for the runs ahead of it in the same directory.
constexpr std::chrono::milliseconds kRunHoldWait{600'000};

// Takes the lock, waiting at most `wait`. A run that cannot get it reports
// so on standard error and ends with exit status 255 (throws RunEnd),
// having written nothing. On a file system without such locks the run
// goes on without one.
void hold_working_directory(std::chrono::milliseconds wait = kRunHoldWait);

// ---- The graphics library's own end ------------------------------------------
// NCAR Graphics ends the process itself on a fatal error (SETER and GKS
// print their message and execute a Fortran STOP, which exits with status
// 0). That would report a failed run as a success to the job script, so
// while a run is in progress an exit handler turns such an end into an
// abort: the library's message is written out, the units are closed, a
// notice goes to standard error and the exit status is 134. Nothing is
// merged into "aaasput".

// Install the handler (once) and mark the run as in progress.
void arm_library_stop_guard();
// The run ends by its own decision: exits from now on are not interfered with.
void disarm_library_stop_guard();

// ---- One unit 6 for the program and the library -------------------------------
// The library writes its messages (GKS errors among them) through the
// Fortran runtime on its own unit 6, the process's standard output; they
// belong in the listing, among the program's lines, as if both wrote to one
// unit.

// After the command line has bound unit 6: a listing file becomes the
// process's standard output as well, and the library's buffered lines are
// written out before each line of the program's own.
void share_unit6_with_library();

// The standard output the process was started with, for the lines meant for
// it on purpose ("NO LABELS") even when the listing is a file.
std::FILE* standard_output();

}  // namespace kestrel
