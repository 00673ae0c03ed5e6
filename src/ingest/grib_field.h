// Reading GRIB messages as a section: the messages that match every KEY=VALUE
// of --where, one record each in the order of a key (level or step), each
// record the field along one line of the grid: a meridian or a parallel of a
// regular latitude-longitude or Gaussian grid (the nearest grid line), the
// zonal mean, or a grid column or row of any grid ecCodes can iterate
// (Lambert, rotated, polar stereographic). Reduced grids and spectral fields
// cannot be placed and are refused. Bitmap-missing points come back as NaN.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ingest/section.h"

namespace kestrel::ingest {

struct GribLine {
  enum class Kind { Meridian, Parallel, ZonalMean, Column, Row } kind = Kind::ZonalMean;
  double coordinate = 0;  // longitude of a meridian, latitude of a parallel
  long index = 0;         // a column i or row j, from 0
};

// "lon=X", "lat=Y", "i=N", "j=N" for --along, "lon" for --mean.
GribLine parse_along(const std::string& text);
GribLine parse_mean(const std::string& text);

struct GribRequest {
  std::string file;
  std::vector<std::pair<std::string, std::string>> where;
  std::string order = "level";
  GribLine line;
};

struct GribSection {
  Section section;
  std::string short_name;  // of the first message, the default NAME
  long level = 0;          // of the first message
};

GribSection read_grib_section(const GribRequest& request, std::vector<std::string>& notices);

}  // namespace kestrel::ingest
