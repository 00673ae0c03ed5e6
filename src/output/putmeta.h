// The merge of the run's graphics output "gmeta" into the accumulated
// output "aaasput", both in the working directory.
#pragma once

#include <cstdio>

namespace kestrel {

// Append the pages of "gmeta" to "aaasput": metafile records spliced, or,
// with NCAROUTPUT exactly "PS", PostScript pages renumbered. Returns 0, or
// 255 after a failure that it has reported on standard error.
int merge_output();

// merge_output() for the end of a run, after every unit is closed: a failed
// merge ends the run with exit status 255 (throws RunEnd), a good one
// returns.
void putmeta();

// The pages already in the accumulated PostScript file `stream`, read from
// its start; leaves the stream where the new pages are to be written (in
// place of its first final "%%Pages:" or "%%EOF" line, else at its end).
// -1 when the stream cannot be positioned there.
long long prepoutput(std::FILE* stream);

}  // namespace kestrel
