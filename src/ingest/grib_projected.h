// Meridians and parallels across a grid whose rows do not follow parallels
// (Lambert, polar stereographic, rotated latitude-longitude): each point of
// the line is found in the grid cell that holds it, by inverting the
// bilinear map of the cell's corners, and takes the bilinear mean of their
// values. The line runs from where it enters the grid to where it leaves.
#pragma once

#include <string>
#include <vector>

#include "ingest/grib_rows.h"

namespace kestrel::ingest {

struct ProjectedGrid {
  long ni = 0, nj = 0;
  std::vector<double> lats, lons, values;  // point (i, j) at index point(i, j)
  bool j_consecutive = false;
  std::size_t point(long i, long j) const {
    return static_cast<std::size_t>(j_consecutive ? i * nj + j : j * ni + i);
  }
};

// Every refusal names `where`, the message.
RowLine projected_meridian(const ProjectedGrid& g, double lon, const std::string& where);
RowLine projected_parallel(const ProjectedGrid& g, double lat, const std::string& where);

}  // namespace kestrel::ingest
