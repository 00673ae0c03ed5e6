// Units of axes and fields, read and converted by udunits2: which axes are
// pressure, the units an axis is shown in, and the conversions the command
// line asks for (--x-units, --y-units, --units).
#pragma once

#include <optional>
#include <string>

#include "ingest/section.h"

namespace kestrel::ingest {

// A linear change of units: to = scale * from + offset.
struct UnitChange {
  double scale = 1, offset = 0;
};

// The change from one unit to another; nullopt when either is not a unit
// udunits knows or they measure different things.
std::optional<UnitChange> unit_change(const std::string& from, const std::string& to);

// Units of pressure (they convert to Pa).
bool is_pressure_units(const std::string& units);

// Puts an axis in units read at a glance: lengths under a metre (cm, mm)
// in m, lengths past 10 km in km, pressure in Pa or kPa in hPa. Returns a
// notice when it changed them.
std::optional<std::string> readable_axis_units(Axis& a);

// Converts an axis (`option` names the request in messages) or the
// field's values (missing points stay missing) to `to`; IngestError when
// the units do not convert.
std::string convert_axis(Axis& a, const std::string& to, const std::string& option);
std::string convert_field(Section& s, const std::string& to);

}  // namespace kestrel::ingest
