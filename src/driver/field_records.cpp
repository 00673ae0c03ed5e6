// The record loop: every record of unit 11, in file order, one row each.
#include <cstring>

#include "driver/blanck.h"
#include "driver/cards.h"
#include "driver/field.h"
#include "driver/icom.h"
#include "io/units.h"
#include "output/pxit.h"

namespace kestrel {
namespace {

const Layout kDensityWarning(
    "(/,' *** WARNING: PACKING DENSITY = ',I4,' ***',/)");

// Label words, 0-based.
constexpr std::size_t kWordLx = 4, kWordLy = 5, kWordNpack = 7;

std::array<int32_t, 8> last_label{};

std::array<int32_t, 8> current_label() {
  std::array<int32_t, 8> label;
  std::memcpy(label.data(), icom.ibuf, sizeof label);
  return label;
}

void warn_density(const std::array<int32_t, 8>& label) {
  if (label[kWordNpack] <= 0) write(kListingUnit, kDensityWarning, {label[kWordNpack]});
}

// The first record fixes LX. An empty row counts as no single row, so no
// section is ever empty.
int read_first_record() {
  const RecordRead r = read_next_record(blanck.g, kStoreSize);
  if (r == RecordRead::End) pxit("KESTREL", -101);
  const auto label = current_label();
  if (label[kWordLy] != 1 || label[kWordLx] < 1) pxit("KESTREL", -102);
  if (r == RecordRead::NoRoom) pxit("KESTREL", -103);
  warn_density(label);
  last_label = label;
  return label[kWordLx];
}

// A later record at G(next+1); false at the end of the file.
bool read_later_record(std::size_t next, int lx) {
  const RecordRead r = read_next_record(blanck.g + next, kStoreSize - next);
  if (r == RecordRead::End) return false;
  const auto label = current_label();
  if (label[kWordLx] != lx || label[kWordLy] != 1) pxit("KESTREL", -104);
  if (r == RecordRead::NoRoom) pxit("KESTREL", -103);
  warn_density(label);
  last_label = label;
  return true;
}

}  // namespace

const std::array<int32_t, 8>& last_record_label() { return last_label; }

SectionShape read_records() {
  // Every plot reads the data file from its start.
  units::rewind(kDataUnit);
  SectionShape s;
  s.lx = read_first_record();
  s.nt = 1;
  // Signed: a first record may claim a row longer than the whole store
  // (a text kind unpacks to 10 values whatever its LX says).
  const int64_t store = static_cast<int64_t>(kStoreSize);
  int64_t next = s.lx;  // values of G in use
  for (;;) {
    // Room for one more row is required before the attempt, whether or
    // not the file holds a further record.
    if (store - (next + 1) < s.lx) pxit("KESTREL", -103);
    if (!read_later_record(static_cast<std::size_t>(next), s.lx)) break;
    ++s.nt;
    next += s.lx;
  }
  return s;
}

}  // namespace kestrel
