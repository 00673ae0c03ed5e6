// The numbered units the program itself uses: every read and write of these
// names its unit here, never by its number.
#pragma once

namespace kestrel {

constexpr int kCardUnit = 5;      // the card deck of this run, "Ftn_Unit_5"
constexpr int kListingUnit = 6;   // the listing
constexpr int kDataUnit = 11;     // the labelled record file
constexpr int kFlagUnit = 44;     // "NO" here tells a job's later steps of a failure
constexpr int kSharedCardUnit = 97;  // the job's card file, "Input_Cards"
constexpr int kRestCardUnit = 98;    // what follows the first deck, "Scratch"

}  // namespace kestrel
