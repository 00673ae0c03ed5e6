// Edges into the area map in SETER's recovery mode: when AREAS finds the
// map full, it is made twice as large, set up again with ARINAM, and the
// edges are put in again, until they fit.
#pragma once

#include <functional>

#include "driver/work_arrays.h"

namespace kestrel {

// Run `put_edges` (calls that fill and preprocess `kst_area`, drawing
// nothing) until no area-map overflow is left pending and at least `room`
// times the words in use are still free for what comes after. Any other
// library error, or a map that cannot grow further, stays pending:
// leaving recovery mode reports it and stops the run, as without recovery.
void until_the_map_holds(WorkArray<int>& kst_area,
                         const std::function<void()>& put_edges,
                         double room = 0);

// The words of kst_area in use: its length less the gap between the
// words used at its start (IAM(5)) and at its end (IAM(6)).
long long area_map_words_used(WorkArray<int>& kst_area);

}  // namespace kestrel
