// CF time coordinates, "UNIT since ORIGIN" with a calendar, put in a unit
// that reads: a span of three years or more in years, a span of months
// given in months or years in months, any other as the file gives it; the
// origin is stated ("TIME FROM 1958-01-01").
#pragma once

#include <optional>
#include <string>

#include "ingest/section.h"

namespace kestrel::ingest {

// The length of a calendar's year in days: standard, gregorian,
// proleptic_gregorian (365.2425), julian (365.25), noleap and 365_day,
// all_leap and 366_day, 360_day; nullopt for another.
std::optional<double> days_per_year(const std::string& calendar);

// Decodes the time axis `a` whose units hold " since ": its values and
// units become readable ones. Returns the text that states the origin, or
// nullopt when the units are not a CF time. An IngestError names a calendar
// or a unit that is not known.
std::optional<std::string> decode_time_axis(Axis& a, const std::string& calendar);

}  // namespace kestrel::ingest
