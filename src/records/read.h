// The two primitive reads of a labelled record file: one physical record
// into host words, or skipped.
#pragma once

#include <cstdint>

namespace kestrel {

// Reads the next physical record of unit LUN into the first LEN host words of
// BUF (LEN <= 0 reads none and skips the record; words past LEN are skipped).
// OK true on success. At the end of the file OK is false and LEN is set to 0;
// after any other failure (a record shorter than LEN words, a broken frame)
// OK is false and LEN is unchanged.
void rdbuf(int LUN, int32_t* BUF, int64_t& LEN, bool& OK);

// Skips the next physical record of unit LUN; OK and LEN as for rdbuf.
void rdskip(int LUN, int64_t& LEN, bool& OK);

}  // namespace kestrel
