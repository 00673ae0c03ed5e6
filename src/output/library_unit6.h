// One unit 6 for the program and the graphics library. The library writes
// its messages (GKS errors among them) through the Fortran runtime on its
// own unit 6, the process's standard output; they belong in the listing,
// among the program's lines, as if both wrote to one unit.
#pragma once

#include <cstdio>

namespace kestrel {

// After the command line has bound unit 6: a listing file becomes the
// process's standard output as well, and the library's buffered lines are
// written out before each line of the program's own.
void share_unit6_with_library();

// The standard output the process was started with, for the lines meant for
// it on purpose ("NO LABELS") even when the listing is a file.
std::FILE* standard_output();

}  // namespace kestrel
