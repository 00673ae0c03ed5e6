// The points of a latitude-longitude grid, regular, Gaussian or reduced, as
// rows along parallels: each row its own points, so that a meridian is
// found in every row by interpolating in longitude between the points
// either side, across the end of the row where the row goes round the
// globe.
#pragma once

#include <string>
#include <vector>

#include "ingest/section.h"

namespace kestrel::ingest {

struct GribRow {
  double lat = 0;
  std::vector<double> lons;    // increasing, less than 360 from the first
  std::vector<double> values;  // NaN where missing
  bool cyclic = false;         // round the globe: the first point follows the last
};

// A row from its points as the grid gives them, in any order and in any
// range of longitude. The first point keeps its longitude as given (0 or
// -180 or 240) when the row goes round the globe; otherwise the row starts
// after its widest gap. A point repeated 360 degrees on is dropped.
GribRow make_row(double lat, const std::vector<double>& lons, const std::vector<double>& values);

// Whether the row has a point at or either side of longitude `lon`.
bool row_reaches(const GribRow& row, double lon);

// Whether `lon` falls on a point of the row.
bool on_point(const GribRow& row, double lon);

// The value at longitude `lon`: a point's own value, or linear in longitude
// between the points either side; NaN outside the row or next to a missing
// point. A row of one point at a pole holds it at every longitude.
double row_value(const GribRow& row, double lon);

// One line of a message across its rows: the axis along it and its values,
// what it stands at for the plot's title ("AT 80W"), and a note on standard
// error when the line is not where it was asked for or was interpolated.
struct RowLine {
  Axis along;
  std::vector<double> values;
  std::string cut;
  std::string note;
};

// "AT 80W", "AT 30N": where a meridian or a parallel stands, for the title.
std::string at_longitude(double lon);
std::string at_latitude(double lat);

// Every refusal names `where`, the message.
RowLine meridian(const std::vector<GribRow>& rows, double lon, const std::string& where);

// `same_points`: every row has the points of the others (a regular grid),
// so a latitude between two rows is interpolated between them; otherwise
// the nearest row is taken with its own points.
RowLine parallel(const std::vector<GribRow>& rows, double lat, bool same_points,
                 const std::string& where);

RowLine zonal_mean(const std::vector<GribRow>& rows);

// Row `j` (from 0, in the grid's order) with its own points.
RowLine grid_row(const std::vector<GribRow>& rows, long j, const std::string& where);

}  // namespace kestrel::ingest
