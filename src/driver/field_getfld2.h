// The next record of the data file, whatever its label, into the store.
#pragma once

#include <cstddef>

#include "driver/icom.h"

namespace kestrel {

// How one attempt to read a record into G ended.
enum class RecordRead { Ok, End, NoRoom };

// Read the next record of unit 11, whatever its label, into `g`, which has
// room for `room` values; its label is left in `icom`. NoRoom: the record
// would unpack to more than `room` values and was not unpacked.
RecordRead read_next_record(Icom& icom, float* g, std::size_t room);

}  // namespace kestrel
