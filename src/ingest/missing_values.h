// Missing points (NaN in a Section) are never passed on silently: they are
// refused with their count unless the command line says what to put there.
#pragma once

#include <optional>
#include <string>

#include "ingest/section.h"

namespace kestrel::ingest {

struct MissingRule {
  enum class Mode { Refuse, Fill, Nearest } mode = Mode::Refuse;
  double fill = 0;
};

// "fill=VALUE" or "nearest"; an IngestError with status 2 otherwise.
MissingRule parse_missing_rule(const std::string& text);

// Applies the rule. `source` names the file and the field, `marker` what
// marks a point missing there ("_FillValue -999"). Refuses (IngestError)
// with the count and the first place; returns a notice when points were
// replaced.
std::optional<std::string> settle_missing(Section& s, const MissingRule& rule,
                                          const std::string& source,
                                          const std::string& marker);

}  // namespace kestrel::ingest
