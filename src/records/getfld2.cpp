/*
 * Searches with recget, then unpacks with recup2 only when the record's value count fits `room`,
 * reporting which outcome applied.
 */
#include "records/getfld2.h"

#include "records/recget.h"
#include "records/recup2.h"

namespace kestrel {

Fetch getfld2(int LUN, float* G, int64_t room, int32_t KKIND, int32_t KSTEP,
              int32_t KNAME, int32_t KLEVEL, int32_t* IBUF, int64_t MAXPK,
              bool& OK) {
  recget(LUN, KKIND, KSTEP, KNAME, KLEVEL, IBUF, MAXPK, OK);
  if (!OK) return Fetch::NotFound;
  // Tested before recup2, so an oversized record never writes into G.
  if (recup2_count(IBUF) > room) {
    OK = false;
    return Fetch::NoRoom;
  }
  recup2(G, IBUF);
  return Fetch::Unpacked;
}

}  // namespace kestrel
