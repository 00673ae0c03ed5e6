// Reading one netCDF variable as a section: two of its dimensions become the
// record axis (x) and the value axis (y); every other dimension is cut at
// one coordinate value (--at DIM=VALUE, the nearest point) or index
// (--at-index DIM=K), or averaged over (--mean DIM). Dimensions of length 1 that are left over are
// taken at their only index. Points equal to _FillValue or missing_value (or
// the type's default fill) come back as NaN.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ingest/section.h"

namespace kestrel::ingest {

struct Cut {
  std::string dim, spec;  // the text after '='
  bool by_index = false;  // --at-index: spec is an index from 0
};

struct NetcdfRequest {
  std::string file, variable;
  std::optional<std::string> x_dim, y_dim;
  std::vector<Cut> at;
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
