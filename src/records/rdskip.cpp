/*
 * Passes a unit's record skip on to skip_record, its success becoming OK.
 */
#include "records/record_framing.h"
#include "records/read.h"

namespace kestrel {

void rdskip(int LUN, int64_t& LEN, bool& OK) {
  OK = skip_record(LUN, LEN);
}

}  // namespace kestrel
