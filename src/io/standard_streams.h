// The standard descriptors 0, 1 and 2: at start-up, and standard output
// at the end of a tool's run.
#pragma once

namespace kestrel {

// Puts /dev/null on any of descriptors 0-2 that is closed, so that a file
// the run opens later can never take the place of a standard stream (the
// listing written into the data file when standard output was closed).
void fill_closed_standard_streams();

// Turns the signals of two failed writes into failed writes: a write to a
// pipe whose reader has gone fails with EPIPE (not SIGPIPE), and one past
// the file-size limit with EFBIG (not SIGXFSZ), so that the checks of every
// write report them with the usual message and status.
void fail_writes_instead_of_signals();

// Standard output written out at the end of a tool's run: `status`, or
// `failed` (after a message on standard error naming `program`) when
// something written to it was lost.
int standard_output_status(const char* program, int status, int failed);

}  // namespace kestrel
