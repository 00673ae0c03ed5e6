#include "records/recget.h"

#include <algorithm>
#include <climits>

#include "io/layout.h"
#include "io/ends.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/host.h"
#include "records/label.h"
#include "records/label_faults.h"
#include "records/nc4to8.h"
#include "records/read.h"
#include "records/record_framing.h"

namespace kestrel {

namespace {

bool wild_name(int32_t key) { return key == -1 || key == nc4to8("  -1"); }

// Step 5 of the search: is this label the one asked for?
bool matches(const int32_t* IBUF, int32_t KKIND, int32_t KSTEP, int32_t KNAME,
             int32_t KLEVEL) {
  if (KKIND != -1 && KKIND != IBUF[kKind]) return false;
  if (KNAME == 0 || KNAME == nc4to8("NEXT")) return true;
  return (wild_name(KNAME) || KNAME == IBUF[kName]) &&
         (KSTEP == -1 || KSTEP == IBUF[kStep]) &&
         (KLEVEL == -1 || KLEVEL == IBUF[kLevel]);
}

// Reads a label record into IBUF[0..7]. The 16 words of the body go through a
// buffer of their own, so IBUF needs no room beyond the 8 label words.
bool read_label(int unit, int32_t* IBUF) {
  int32_t body[kLabelBodyWords];
  int64_t len = kLabelWords * machtyp.MACHINE;
  bool ok = false;
  rdbuf(unit, body, len, ok);
  if (!ok) return false;
  for (int i = 0; i < kLabelWords; ++i)
    IBUF[i] = body[IBUFPT[i][machtyp.MACHINE - 1] - 1];
  if (lendian()) {
    reverse(IBUF[kKind], 4);
    reverse(IBUF[kName], 4);
  }
  check_label_integers(body, IBUF);
  return true;
}

[[noreturn]] void buffer_too_small(const int32_t* IBUF, int64_t MAXPK) {
  static const Layout kTooSmall(
      "('0',A4,I10,2X,A4,5I6,5X,' BUFFER IS TOO SMALL',I6)");
  std::string names[2];
  Values items = label_items(IBUF, names);
  items.push_back(static_cast<int>(std::clamp<int64_t>(MAXPK, INT_MIN, INT_MAX)));
  write(kListingUnit, kTooSmall, items);
  stop_run(End::RecordTooLarge);
}

}  // namespace

void recget(int LUN, int32_t KKIND, int32_t KSTEP, int32_t KNAME,
            int32_t KLEVEL, int32_t* IBUF, int64_t MAXPK, bool& OK) {
  // |LUN| without overflow; a unit out of range is refused by the units.
  const int unit = LUN == INT_MIN ? 0 : (LUN < 0 ? -LUN : LUN);
  if (LUN < 0) units::rewind(unit);
  OK = false;
  for (;;) {
    if (!read_label(unit, IBUF)) return;
    if (matches(IBUF, KKIND, KSTEP, KNAME, KLEVEL)) break;
    int64_t skipped = 0;
    bool ok = false;
    rdskip(unit, skipped, ok);
    if (!ok) return;
  }

  int64_t LR = 0, LWDS = 0;
  int NPACK = 0;
  lblchk(LR, LWDS, NPACK, IBUF);
  int64_t LEN = LR - kLabelWords * machtyp.MACHINE;
  if (LEN > MAXPK) buffer_too_small(IBUF, MAXPK);
  // The data record is read as rdbuf reads it, and its length told too:
  // a whole data record of another length than the label implies is a
  // label that lies about its data. A file that ends inside the record is
  // only the end of the search.
  int64_t body = -1;
  OK = read_record_sized(unit, IBUF + kLabelWords, LEN, body);
  if (body >= 0) check_data_length(IBUF, LEN, body);
  if (!OK || !lendian()) return;

  int32_t* data = IBUF + kLabelWords;
  if (is_kind(IBUF, "LABL") || is_kind(IBUF, "CHAR")) {
    // Text lies in memory in file order, whatever the density.
    for (int64_t i = 0; i < LEN; ++i) reverse(data[i], 4);
  }
  // With INTSIZE = 2 the numeric words would be swapped into host doubles
  // here; check_host() refuses such hosts.
}

}  // namespace kestrel
