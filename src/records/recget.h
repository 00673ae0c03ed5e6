// The search for a labelled record by its label, and the read of the record
// found into host reals.
//
// Search keys: KKIND and KNAME are name words (nc4to8) or wild values, KSTEP
// and KLEVEL integers. -1 matches anything. KNAME = 0 or nc4to8("NEXT") takes
// the next record of the kind at once, without looking at step and level;
// KNAME = nc4to8("  -1") is the same as -1.
#pragma once

#include <cstdint>

namespace kestrel {

// recget: finds the next record of unit |LUN| whose label matches the keys
// (LUN < 0 rewinds the unit first) and reads it: the 8 label words into
// IBUF[0..7], the data record into IBUF[8..]. IBUF must hold 8 + MAXPK words;
// MAXPK is the room for the data record in host words. Records that do not
// match are skipped without reading their data. OK false: no matching record
// was read (end of file, a broken or short record). A record whose data record
// is longer than MAXPK words writes " BUFFER IS TOO SMALL" with its label on
// unit 6 and stops the run (End::RecordTooLarge, RECGET -1). A label that
// lies (an integer beyond 32 bits, a density above 32, a negative
// dimension, a whole data record of another length than it implies) stops
// it as LBLCHK -1 (records/label_faults.h).
void recget(int LUN, int32_t KKIND, int32_t KSTEP, int32_t KNAME,
            int32_t KLEVEL, int32_t* IBUF, int64_t MAXPK, bool& OK);

}  // namespace kestrel
