// The echo of the command line on the listing.
#pragma once

#include <string>
#include <vector>

#include "records/jclpnt_records.h"

namespace kestrel {

// Writes the echo of the command line on unit 6, in the form `jclpntr`
// selects, from argument 0 and the stored arguments jclpnta.ARG[0..n_arg-1];
// ends the run with
// xit("JCLPNT", -7) after the file-name warning for an argument of 128
// characters or more, or one whose name had to be cut (`cut[j]`).
void jclpnt_echo(const Jclpnta& jclpnta, const Jclpntr& jclpntr, const std::string& program,
                 int n_arg, const std::vector<bool>& cut);

}  // namespace kestrel
