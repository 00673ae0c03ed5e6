// Fetching a field: the record search of recget, then its unpacking into
// host reals.
#pragma once

#include <cstdint>

namespace kestrel {

// What getfld2 did.
enum class Fetch {
  Unpacked,  // OK true: the record's values are in G
  NotFound,  // OK false: no matching record could be read
  NoRoom,    // OK false: the record was read into IBUF (label in IBUF[0..7])
             // but unpacks to more than `room` values; G is untouched
};

// getfld2: recget, then the unpacking of the record (recup2) into
// G[0 .. recup2_count(IBUF) - 1]. `room` is the number of values G can take;
// a record that needs more is not unpacked (Fetch::NoRoom), so the caller can
// end the run as it must instead of G being overrun.
[[nodiscard]] Fetch getfld2(int LUN, float* G, int64_t room, int32_t KKIND,
                            int32_t KSTEP, int32_t KNAME, int32_t KLEVEL,
                            int32_t* IBUF, int64_t MAXPK, bool& OK);

}  // namespace kestrel
