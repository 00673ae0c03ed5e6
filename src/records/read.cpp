// rdbuf, rdskip: the two primitive reads of a labelled record file, over
// the framed records of a unit.
#include "records/read.h"

#include "records/record_framing.h"

namespace kestrel {

void rdbuf(int LUN, int32_t* BUF, int64_t& LEN, bool& OK) {
  OK = read_record(LUN, BUF, LEN);
}

void rdskip(int LUN, int64_t& LEN, bool& OK) {
  OK = skip_record(LUN, LEN);
}

}  // namespace kestrel
