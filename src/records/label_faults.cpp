/*
 * Refuses a record whose label, or whose following data record, breaks the format. The label line
 * is written on the listing, an optional fault line follows, the fault text is kept for
 * refused_label_fault, and the run stops. check_label_integers and check_data_length test the
 * label body and the data record size, and each reaches refuse_label on a failure.
 */
#include "records/label_faults.h"

#include <utility>

#include "io/layout.h"
#include "io/ends.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/label.h"

namespace kestrel {

namespace {

std::string& last_fault() {
  // Holds the density fault until a refuse_label call replaces it.
  static std::string fault = "has a packing density above 32";
  return fault;
}

// The integer words of the label in order, with the host word of the label
// body that holds each one's low half (MACHINE = 2).
struct IntegerWord {
  LabelWord word;
  const char* name;
};
constexpr IntegerWord kIntegerWords[] = {
    {kStep, "STEP"}, {kLevel, "LEVEL"}, {kLx, "LX"},
    {kLy, "LY"},     {kKhem, "KHEM"},   {kNpack, "NPACK"},
};

// A "LABL" record holds its 80 characters whatever the density makes the
// reader take of them.
constexpr int64_t kLablTextBytes = 80;

}  // namespace

void refuse_label(const int32_t* IBUF, std::string_view listing_line, std::string fault) {
  static const Layout kLabel("(' ',A4,I10,2X,A4,5I6)");
  std::string names[2];
  write(kListingUnit, kLabel, label_items(IBUF, names));
  if (!listing_line.empty()) units::write_line(kListingUnit, listing_line);
  last_fault() = std::move(fault);
  // Every refusal, whatever its fault, ends with End::PackingDensityAbove32.
  stop_run(End::PackingDensityAbove32);
}

const std::string& refused_label_fault() { return last_fault(); }

void check_label_integers(const int32_t* body, const int32_t* IBUF) {
  for (const IntegerWord& w : kIntegerWords) {
    // With MACHINE 2 each integer spans two host words, and IBUFPT gives the 1-based low half, so
    // the high half sits just before it. For LX, IBUFPT[4][1] is 10: low is body[9] and high is
    // body[8].
    const int low_at = IBUFPT[w.word][1] - 1;
    const int64_t high = body[low_at - 1], low = body[low_at];
    // The value fits 32 bits only when the high half is the sign extension of the low one: 0 for a
    // non-negative low half, -1 for a negative one.
    if (high == (low < 0 ? -1 : 0)) continue;
    const int64_t whole = static_cast<int64_t>(
        (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low));
    refuse_label(
        IBUF,
        std::string(" *** LBLCHK: ") + w.name + " OUTSIDE THE 32-BIT RANGE IN RECORD LABEL ***",
        std::string("has ") + w.name + " " + std::to_string(whole) +
            ", outside the 32-bit range of a label integer");
  }
}

void check_data_length(const int32_t* IBUF, int64_t len, int64_t body_bytes) {
  // The label's length is in 4-byte host words, so len 20 implies an 80-byte body.
  const int64_t implied = 4 * len;
  if (body_bytes == implied) return;
  if (body_bytes == kLablTextBytes && is_kind(IBUF, "LABL")) return;
  const std::string sizes =
      std::to_string(body_bytes) + " BYTES, ITS LABEL IMPLIES " + std::to_string(implied);
  refuse_label(IBUF, " *** LBLCHK: DATA RECORD OF " + sizes + " ***",
               "is followed by a data record of " + std::to_string(body_bytes) +
                   " bytes where the label implies " + std::to_string(implied) + " (NPACK " +
                   std::to_string(IBUF[kNpack]) + ")");
}

}  // namespace kestrel
