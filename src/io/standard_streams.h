// The standard descriptors 0, 1 and 2 at start-up.
#pragma once

namespace kestrel {

// Puts /dev/null on any of descriptors 0-2 that is closed, so that a file
// the run opens later can never take the place of a standard stream (the
// listing written into the data file when standard output was closed).
void fill_closed_standard_streams();

}  // namespace kestrel
