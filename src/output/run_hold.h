// One run at a time in a working directory: its "gmeta" is shared by every
// run there, so a run holds an advisory lock on the directory from before
// the graphics workstation writes "gmeta" until the process ends, merge
// included. Runs started together therefore draw and merge one after the
// other instead of writing into each other's "gmeta".
#pragma once

#include <chrono>

namespace kestrel {

// How long a run waits for the runs ahead of it in the same directory.
constexpr std::chrono::milliseconds kRunHoldWait{600'000};

// Takes the lock, waiting at most `wait`. A run that cannot get it reports
// so on standard error and ends with exit status 255 (throws RunEnd),
// having written nothing. On a file system without such locks the run
// goes on without one.
void hold_working_directory(std::chrono::milliseconds wait = kRunHoldWait);

}  // namespace kestrel
