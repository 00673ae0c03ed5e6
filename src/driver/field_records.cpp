// The record loop: every record of unit 11, in file order, one row each.
#include "driver/field_records.h"

#include <cstring>

#include "driver/blanck.h"
#include "driver/field.h"
#include "driver/field_getfld2.h"
#include "driver/icom.h"
#include "io/layout.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "run/run_end.h"

namespace kestrel {
namespace {

const Layout kDensityWarning(
    "(/,' *** WARNING: PACKING DENSITY = ',I4,' ***',/)");

// Label words, 0-based.
constexpr std::size_t kWordLx = 4, kWordLy = 5, kWordNpack = 7;

LabelWords current_label(const Icom& icom) {
  LabelWords label;
  std::memcpy(label.data(), icom.ibuf, sizeof label);
  return label;
}

void warn_density(const LabelWords& label) {
  if (label[kWordNpack] <= 0) write(kListingUnit, kDensityWarning, {label[kWordNpack]});
}

// The first record fixes LX. An empty row counts as no single row, so no
// section is ever empty.
int read_first_record(Blanck& blanck, Icom& icom, LabelWords& last_label) {
  const RecordRead r = read_next_record(icom, blanck.g, kStoreSize);
  if (r == RecordRead::End) pxit(End::NoRecord);
  const auto label = current_label(icom);
  if (label[kWordLy] != 1 || label[kWordLx] < 1) pxit(End::FirstRecordNotARow);
  if (r == RecordRead::NoRoom) pxit(End::SectionStoreFull);
  warn_density(label);
  last_label = label;
  return label[kWordLx];
}

// A later record at G(next+1); false at the end of the file.
bool read_later_record(Blanck& blanck, Icom& icom, LabelWords& last_label, std::size_t next,
                       int lx) {
  const RecordRead r = read_next_record(icom, blanck.g + next, kStoreSize - next);
  if (r == RecordRead::End) return false;
  const auto label = current_label(icom);
  if (label[kWordLx] != lx || label[kWordLy] != 1) pxit(End::RecordUnlikeFirst);
  if (r == RecordRead::NoRoom) pxit(End::SectionStoreFull);
  warn_density(label);
  last_label = label;
  return true;
}

}  // namespace

SectionShape read_records(Blanck& blanck, Icom& icom, LabelWords& last_label) {
  // Every plot reads the data file from its start.
  units::rewind(kDataUnit);
  SectionShape s;
  s.lx = read_first_record(blanck, icom, last_label);
  s.nt = 1;
  // Signed: a first record may claim a row longer than the whole store
  // (a text kind unpacks to 10 values whatever its LX says).
  const int64_t store = static_cast<int64_t>(kStoreSize);
  int64_t next = s.lx;  // values of G in use
  for (;;) {
    // Room for one more row is required before the attempt, whether or
    // not the file holds a further record.
    if (store - (next + 1) < s.lx) pxit(End::SectionStoreFull);
    if (!read_later_record(blanck, icom, last_label, static_cast<std::size_t>(next), s.lx)) break;
    ++s.nt;
    next += s.lx;
  }
  return s;
}

}  // namespace kestrel
