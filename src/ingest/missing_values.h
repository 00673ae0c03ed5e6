// Missing points (NaN in a Section) are never passed on silently. By default
// they become the special value 1.0E38, which the plot leaves blank; the
// command line can instead fill them with a value or from the nearest
// valid point.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ingest/section.h"

namespace kestrel::ingest {

// The special value as a double that every packing which carries it gives
// back as the binary32 1.0E38 exactly (binary64 is read by truncation).
double special_value();
bool is_special(double v);

struct MissingRule {
  enum class Mode { Special, Fill, Nearest } mode = Mode::Special;
  double fill = 0;
};

// "special", "fill=VALUE" or "nearest"; an IngestError with status 2
// otherwise.
MissingRule parse_missing_rule(const std::string& text);

// The missing points of a section, counted before anything moves them.
struct MissingCount {
  std::size_t count = 0, total = 0;
  std::size_t first = 0;  // index into values of the first
};
MissingCount count_missing(const Section& s);

// Applies the rule to the NaN points of `s`. `source` names the file and the
// field, `marker` what marks a point missing there ("_FillValue -999"),
// `counted` the points as the file gave them. Refuses (IngestError) a
// section with no valid point; returns a notice when points were missing.
std::optional<std::string> settle_missing(Section& s, const MissingRule& rule,
                                          const MissingCount& counted, const std::string& source,
                                          const std::string& marker);

}  // namespace kestrel::ingest
