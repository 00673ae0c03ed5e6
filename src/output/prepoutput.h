// Where new pages go in an accumulated PostScript file.
#pragma once

#include <cstdio>

namespace kestrel {

// The pages already in the accumulated PostScript file `stream`, read from
// its start; leaves the stream where the new pages are to be written (in
// place of its first final "%%Pages:" or "%%EOF" line, else at its end).
// -1 when the stream cannot be positioned there.
long long prepoutput(std::FILE* stream);

}  // namespace kestrel
