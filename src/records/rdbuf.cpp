/*
 * Passes a unit's record read on to read_record, its success becoming OK.
 */
#include "records/record_framing.h"
#include "records/read.h"

namespace kestrel {

void rdbuf(int LUN, int32_t* BUF, int64_t& LEN, bool& OK) {
  OK = read_record(LUN, BUF, LEN);
}

}  // namespace kestrel
