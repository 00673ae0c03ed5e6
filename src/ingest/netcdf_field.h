// Reading one netCDF variable as a section: two of its dimensions become the
// record axis (x) and the value axis (y); every other dimension is cut at
// one index (--at DIM=INDEX, or DIM=VALUE for the nearest coordinate) or
// averaged over (--mean DIM). Dimensions of length 1 that are left over are
// taken at their only index. Points equal to _FillValue or missing_value (or
// the type's default fill) come back as NaN.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ingest/section.h"

namespace kestrel::ingest {

struct NetcdfRequest {
  std::string file, variable;
  std::optional<std::string> x_dim, y_dim;
  std::vector<std::pair<std::string, std::string>> at;  // DIM, INDEX or VALUE
  std::vector<std::string> mean;
};

struct NetcdfSection {
  Section section;
  std::string marker;  // what marks missing points, for messages
};

// Refusals throw IngestError naming the file and the variable.
NetcdfSection read_netcdf_section(const NetcdfRequest& request,
                                  std::vector<std::string>& notices);

}  // namespace kestrel::ingest
