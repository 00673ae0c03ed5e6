// One record of unit 11 through getfld2, every key open.
#include "driver/field_getfld2.h"

#include "driver/field.h"
#include "driver/icom.h"
#include "io/unit_numbers.h"
#include "records/getfld2.h"
#include "records/recget.h"

namespace kestrel {

// Every label key is passed as kAny (-1), so getfld2 accepts whatever record comes next on
// kDataUnit.
RecordRead read_next_record(Icom& icom, float* g, std::size_t room) {
  constexpr int32_t kAny = -1;
  bool ok = false;
  const Fetch f = getfld2(kDataUnit, g, static_cast<int64_t>(room), kAny, kAny,
                          kAny, kAny, icom.ibuf, kMaxx, ok);
  // Unpacked and NoRoom map straight across; NotFound, and any Fetch value not listed here, ends
  // as End.
  switch (f) {
    case Fetch::Unpacked:
      return RecordRead::Ok;
    case Fetch::NoRoom:
      return RecordRead::NoRoom;
    case Fetch::NotFound:
      break;
  }
  return RecordRead::End;
}

}  // namespace kestrel
