// The accumulated output of a working directory holds one format: a run's
// pages are never joined to, nor set beside, pages of another format.
#pragma once

#include <string>

#include "output/output_kind.h"

namespace kestrel {

// Why the pages of a run of `kind` cannot go into the accumulated output of
// the working directory: its run file is not of that kind, or "aaasput",
// "aaasput.pdf" or a frame file "aaasput.NNNNNN.*" holds another format.
// Empty when they can.
std::string foreign_output(OutputKind kind);

}  // namespace kestrel
