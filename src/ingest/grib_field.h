// Reading GRIB messages as a section: the messages that match every KEY=VALUE
// of --where, one record each in the order of a key (level or step), each
// record the field along one line of the grid. On a grid whose rows lie
// along parallels (regular, Gaussian or reduced, ecCodes' regular_ll,
// regular_gg, reduced_ll, reduced_gg) the line is a meridian, interpolated
// in longitude within each row, a parallel, the zonal mean or a row; on any
// other grid ecCodes can lay out in rows and columns (Lambert, rotated,
// polar stereographic) a grid column or row, or a meridian or parallel
// interpolated in the cells it crosses. Spectral fields and reduced grids
// on a rotated globe are refused. Bitmap-missing points come back as NaN.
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
