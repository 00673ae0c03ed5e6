/*
 * Converts unit strings into a linear scale and offset through udunits2, then applies them in
 * place to axis or field values. unit_change is the core: is_pressure_units only asks whether it
 * succeeds, and the converters take its coefficients and apply them through convert_all. The unit
 * system is read once and shared by every call, and each parsed unit is freed by its unique_ptr.
 * Units with a time origin are refused before any parsing.
 */
#include "ingest/axis_units.h"

#include <udunits2.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ingest/axis_text.h"
#include "ingest/ingest_error.h"

namespace kestrel::ingest {

namespace {

// The unit database, read once (udunits2's own XML files).
ut_system* units_system() {
  // The lambda runs once, on first use. Silencing udunits2 means that unreadable text comes back
  // as a null unit instead of printing a message. If the XML cannot be read, the system stays null
  // and every conversion is refused.
  static ut_system* const system = [] {
    ut_set_error_message_handler(ut_ignore);
    return ut_read_xml(nullptr);
  }();
  return system;
}

using Unit = std::unique_ptr<ut_unit, decltype(&ut_free)>;

// Model files write "mb" for the millibar; udunits2 reads it as a
// millibarn, an area.
Unit parse(std::string text) {
  ut_system* system = units_system();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text == "mb") text = "mbar";
  if (!system || text.empty()) return Unit(nullptr, &ut_free);
  return Unit(ut_parse(system, text.c_str(), UT_ASCII), &ut_free);
}

// A time with an origin ("hours since ...") converts to other times; it is
// decoded as a time axis, not here.
bool has_origin(const std::string& units) { return units.find(" since ") != std::string::npos; }

}  // namespace

std::optional<UnitChange> unit_change(const std::string& from, const std::string& to) {
  if (has_origin(from) || has_origin(to)) return std::nullopt;
  const Unit a = parse(from), b = parse(to);
  if (!a || !b || !ut_are_convertible(a.get(), b.get())) return std::nullopt;
  cv_converter* c = ut_get_converter(a.get(), b.get());
  if (!c) return std::nullopt;
  UnitChange change;
  // Two sampled points give the line: degC to K gives offset 273.15 and 274.15 at 1, so scale 1;
  // hPa to Pa gives offset 0 and scale 100.
  change.offset = cv_convert_double(c, 0.0);
  change.scale = cv_convert_double(c, 1.0) - change.offset;
  cv_free(c);
  return change;
}

bool is_pressure_units(const std::string& units) { return unit_change(units, "Pa").has_value(); }

namespace {

void convert_all(std::vector<double>& values, const UnitChange& c) {
  for (double& v : values) v = c.scale * v + c.offset;
}

double largest(const std::vector<double>& values) {
  double m = 0;
  for (double v : values) m = std::max(m, std::fabs(v));
  return m;
}

}  // namespace

std::optional<std::string> readable_axis_units(Axis& a) {
  std::string to;
  if (const auto pa = unit_change(a.units, "Pa")) {
    // A scale of 100 to Pa is hPa or mb (read as mbar). Pa (scale 1) and kPa (scale 1000) both go
    // to hPa.
    if (pa->scale < 100 - 1e-9 || pa->scale > 100 + 1e-9) to = "hPa";  // hPa and mb stay
  } else if (const auto m = unit_change(a.units, "m")) {
    // Values reaching 20000 in m give 20000 * 1 > 10000, so the axis goes to km. An axis already
    // in km (scale 1000) is left as it is.
    if (largest(a.values) * m->scale > 10000) to = m->scale == 1000 ? "" : "km";
    else if (m->scale < 1) to = "m";
  }
  if (to.empty()) return std::nullopt;
  const std::string from = a.units;
  // from already converts to Pa or m, so it also converts to hPa, km or m, and the optional holds
  // a value.
  convert_all(a.values, *unit_change(from, to));
  a.units = to;
  return a.name + " in " + from + " is shown in " + to;
}

std::string convert_axis(Axis& a, const std::string& to, const std::string& option) {
  const auto c = unit_change(a.units, to);
  if (!c)
    throw IngestError(option + " " + to + ": " + a.name + " is in '" + a.units +
                      "', which does not convert to " + to);
  convert_all(a.values, *c);
  const std::string from = a.units;
  a.units = to;
  return a.name + " converted from " + from + " to " + to;
}

std::string convert_field(Section& s, const std::string& to) {
  const auto c = unit_change(s.field.units, to);
  if (!c)
    throw IngestError("--units " + to + ": " + s.field.name + " is in '" + s.field.units +
                      "', which does not convert to " + to);
  convert_all(s.values, *c);  // NaN stays NaN
  const std::string from = s.field.units;
  s.field.units = to;
  return s.field.name + " converted from " + from + " to " + to;
}

}  // namespace kestrel::ingest
