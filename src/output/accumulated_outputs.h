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

// Why the open accumulated file `fd` ("aaasput") cannot take the pages of
// a metafile or PostScript run: bytes of no format KESTREL writes, or a
// file of the run's format that is cut short (a metafile not made of whole
// records ending in the one that closes it, PostScript without its final
// "%%EOF" line). Asked after a merge cut short is undone, and only of the
// file's first and last bytes. Empty when it can, or when it is empty.
std::string accumulated_fault(int fd, OutputKind kind);

}  // namespace kestrel
