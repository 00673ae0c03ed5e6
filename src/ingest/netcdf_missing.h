// What marks a missing point of a netCDF variable: its _FillValue (or the
// type's default fill), missing_value, and the valid range (valid_range,
// valid_min, valid_max), all as the file stores them, before scale_factor
// and add_offset, as CF gives them; and NaN.
#pragma once

#include <string>
#include <vector>

#include "ingest/netcdf_file.h"

namespace kestrel::ingest {

struct MissingMarks {
  std::vector<double> equal;      // _FillValue, missing_value
  double below, above;            // the valid range
  std::vector<std::string> text;  // how to say so: "_FillValue -999"
  bool missing(double raw) const;
};

MissingMarks missing_marks(const NetcdfFile& file, int var);

}  // namespace kestrel::ingest
