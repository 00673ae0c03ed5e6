// Command-line file binding: the first thing a run does. Binds the files
// named on the command line to the requested units, echoes the command line
// on the listing and, when unit 5 is requested but no argument binds it,
// feeds it from the shared card file "Input_Cards".
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "records/jclpnt_records.h"

namespace kestrel {

// `nf` in: the number of requested units (the first nf of `iu`); out: the
// number of units bound. A positive unit asks for
// an unformatted file, a negative one for a formatted file; 5 is the card
// deck, 6 the listing. `args` holds argument 0 (the program's name as
// invoked) and the command-line arguments. Fatal conditions end the run
// through xit("JCLPNT", -1..-7); a file that can be neither opened nor
// created through abort_run (exit status 134). The arguments as stored go
// to `jclpnta`, the listing's kind to `jclpntr`; `jclpntd` and `jclpntp`
// select the directory mode and the append switch.
void jclpnt(Jclpnta& jclpnta, Jclpntd& jclpntd, const Jclpntp& jclpntp, Jclpntr& jclpntr, int& nf,
            std::span<const int> iu, const std::vector<std::string>& args);

// The same on main()'s argc/argv: jclpnt(..., NF, {11, 5, 6}, argc, argv).
void jclpnt(Jclpnta& jclpnta, Jclpntd& jclpntd, const Jclpntp& jclpntp, Jclpntr& jclpntr, int& nf,
            std::initializer_list<int> iu, int argc, const char* const* argv);

}  // namespace kestrel
