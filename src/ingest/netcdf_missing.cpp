/*
 * Works out which raw values of a netCDF variable count as missing and how to name those marks in
 * messages. missing_marks gathers exact values (_FillValue, missing_value, or the library's
 * default fill for the type), bounds from valid_range, valid_min and valid_max, and a text line
 * for each mark; MissingMarks::missing then tests each raw value against all of these together.
 * With no attributes the bounds stay at plus and minus infinity, so only NaN and any default fill
 * are missing.
 */
#include "ingest/netcdf_missing.h"

#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "ingest/axis_text.h"

namespace kestrel::ingest {

bool MissingMarks::missing(double raw) const {
  // The bounds are strict, so a value equal to valid_min or valid_max is valid.
  return std::isnan(raw) || raw < below || raw > above ||
         std::find(equal.begin(), equal.end(), raw) != equal.end();
}

namespace {

// The fill value the library writes into points never written, when the
// variable names none (bytes have none).
std::optional<double> default_fill(const NetcdfFile& file, int var) {
  int no_fill = 0;
  nc_type type{};
  // No default fill when the type or the fill mode cannot be read, or when the variable is set to
  // no fill.
  if (nc_inq_vartype(file.id(), var, &type) != NC_NOERR ||
      nc_inq_var_fill(file.id(), var, &no_fill, nullptr) != NC_NOERR || no_fill)
    return std::nullopt;
  switch (type) {
    case NC_SHORT: return NC_FILL_SHORT;
    case NC_INT: return NC_FILL_INT;
    case NC_FLOAT: return NC_FILL_FLOAT;
    case NC_DOUBLE: return NC_FILL_DOUBLE;
    case NC_USHORT: return NC_FILL_USHORT;
    case NC_UINT: return NC_FILL_UINT;
    case NC_INT64: return static_cast<double>(NC_FILL_INT64);
    case NC_UINT64: return static_cast<double>(NC_FILL_UINT64);
    default: return std::nullopt;
  }
}

}  // namespace

MissingMarks missing_marks(const NetcdfFile& file, int var) {
  MissingMarks m{{}, -INFINITY, INFINITY, {}};
  const std::vector<double> fill = file.number_attribute(var, "_FillValue");
  // The default fill is looked up only when the variable has no _FillValue.
  const std::optional<double> unwritten = fill.empty() ? default_fill(file, var) : std::nullopt;
  if (!fill.empty()) {
    m.equal.push_back(fill[0]);
    m.text.push_back("_FillValue " + number_text(fill[0]));
  } else if (unwritten) {
    m.equal.push_back(*unwritten);  // named below only when nothing else is
  }
  const std::vector<double> more = file.number_attribute(var, "missing_value");
  // Every value of missing_value is a mark, but only the first is named.
  for (double v : more) m.equal.push_back(v);
  if (!more.empty()) m.text.push_back("missing_value " + number_text(more[0]));
  const std::vector<double> range = file.number_attribute(var, "valid_range");
  const std::vector<double> lo = file.number_attribute(var, "valid_min");
  const std::vector<double> hi = file.number_attribute(var, "valid_max");
  if (range.size() == 2) {
    m.below = range[0], m.above = range[1];
    m.text.push_back("valid_range " + number_text(range[0]) + " to " + number_text(range[1]));
  }
  // Set after valid_range, so they override its ends: valid_range 0 to 100 with valid_max 50 makes
  // 50 the upper bound, and both are named.
  if (!lo.empty()) m.below = lo[0], m.text.push_back("valid_min " + number_text(lo[0]));
  if (!hi.empty()) m.above = hi[0], m.text.push_back("valid_max " + number_text(hi[0]));
  if (m.text.empty() && unwritten)
    m.text.push_back("the default fill value " + number_text(*unwritten));
  // Matches the reader's own default marker when the file gives no mark at all.
  if (m.text.empty()) m.text.push_back("NaN");
  return m;
}

}  // namespace kestrel::ingest
