// Labels that lie: the checks that refuse a label outside what the format
// allows, and the words a person is told about the last one refused.
//
// Every refusal writes the label line on unit 6 (with a line naming the
// fault, except for a density above 32, whose label line says it) and
// stops the run as LBLCHK -1 (End::PackingDensityAbove32, exit status 134).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

// A label integer is the low half of its 64-bit file word; the high half
// must be the low half's sign, or the label says something else than the
// reader would see (a density of 2^40 read as 0). `body` holds the 16 host
// words of the label record, IBUF the label words already moved into place.
void check_label_integers(const int32_t* body, const int32_t* IBUF);

// The data record of a labelled record must be as long as its label
// implies: `body_bytes` is the length of the data record's body, `len` the
// host words the label implies. A "LABL" record holds 80 characters whatever
// its density says is read, so that length is taken too.
void check_data_length(const int32_t* IBUF, int64_t len, int64_t body_bytes);

// Stops the run for a label fault: the label line, then `listing_line`
// when not empty; `fault` completes "a label of DATA ..." in the hint.
[[noreturn]] void refuse_label(const int32_t* IBUF, std::string_view listing_line,
                               std::string fault);

// The fault of the last label refused ("has a packing density above 32"
// when none was).
const std::string& refused_label_fault();

}  // namespace kestrel
