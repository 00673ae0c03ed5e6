// The pieces of field preparation: the record loop that fills G, the
// transposition into F, the automatic scale and the scaling.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "driver/blanck.h"
#include "driver/icom.h"
#include "driver/plot.h"
#include "io/unit_numbers.h"

namespace kestrel {

// NT records of LX values each, read into G.
struct SectionShape {
  int nt = 0;
  int lx = 0;
};

// How one attempt to read a record into G ended.
enum class RecordRead { Ok, End, NoRoom };

// Read the next record of unit 11, whatever its label, into `g`, which has
// room for `room` values; its label is left in `icom`. NoRoom: the record
// would unpack to more than `room` values and was not unpacked.
RecordRead read_next_record(Icom& icom, float* g, std::size_t room);

// Unit 11 from its start into G of `blanck`, through `icom`; the label of
// every record taken goes to `last_label`. The run ends by pxit with -101
// to -104 on a file that gives no section.
SectionShape read_records(Blanck& blanck, Icom& icom, LabelWords& last_label);

// F(j, i) <- G((j-1)*LX + i), blocked so that both arrays are walked a
// cache-sized tile at a time.
void transpose_section(const float* g, float* f, int nt, int lx);

// The means of the unscaled section on the listing and precon2's choice of
// FLO, FHI, FINC and SCALE.
void choose_automatic_scale(Card1& c1, const Section& s);

// Every data value times SCALE. Missing points (1.0E38) stay missing, and a
// value that is not finite after scaling becomes missing too; their count is
// returned and, when not 0, written in one warning line on standard error.
long scale_section(const Section& s, float scale);

}  // namespace kestrel
