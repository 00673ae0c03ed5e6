// One file under two names: the units bound by jclpnt are compared by the
// files themselves (device and inode), not by their names.
#pragma once

namespace kestrel {

// Ends the run through xit("JCLPNT", ...) before anything is written when
// two bound units share a file (-4), or a unit is on a file that the run
// itself writes: "gmeta", "aaasput", the failure flag "fort.44" and, when
// the card feed is to run (`card_feed`), its "Ftn_Unit_5", "Input_Cards"
// and "Scratch" (-8). The standard output counts as unit 6 when no
// argument bound it. When the listing is one of the pair, the termination
// line goes nowhere, so that it cannot land in the other file.
void check_distinct_files(bool card_feed);

}  // namespace kestrel
