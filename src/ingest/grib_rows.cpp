/*
 * Keeps each latitude row's points sorted by longitude, so a value at any longitude comes from its
 * two neighbouring points by linear interpolation, wrapping from last to first in a row that goes
 * round the globe. make_row builds the rows, and locate is the search shared by row_reaches,
 * on_point and row_value. meridian, parallel, zonal_mean and grid_row each cut one line across the
 * rows, with a note when the line was moved or interpolated.
 */
#include "ingest/grib_rows.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "ingest/axis_text.h"
#include "ingest/ingest_error.h"

namespace kestrel::ingest {

namespace {

// Longitudes closer than this are the same point: ecCodes works them out
// from millionths of a degree.
constexpr double kSame = 1e-6;

// A longitude in [0, 360).
double circle(double lon) {
  // fmod keeps the sign of lon, so -90 becomes 270; a tiny negative remainder plus 360 can round
  // to exactly 360, which is folded to 0.
  double r = std::fmod(lon, 360.0);
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

// Where a longitude falls in a row: on point `k` (t 0), between `k` and the
// point after it (0 < t < 1), or outside the row.
struct Place {
  bool inside = false;
  std::size_t k = 0;
  double t = 0;
};

// Maps lon into [first, first + 360) so a binary search finds k, the last point at or before it; x
// is never below first, so k cannot underflow. Example: row 0, 10, 20 not cyclic, lon -5 gives x
// 355 and k 2, the last point with nothing after it, so outside.
Place locate(const GribRow& row, double lon) {
  const std::size_t n = row.lons.size();
  if (n == 0) return {};
  const double first = row.lons.front();
  double x = first + circle(lon - first);
  // A longitude a hair below the first point would land just short of first + 360, and is taken as
  // the first point.
  if (x > first + 360.0 - kSame) x = first;  // just short of the first point
  const std::size_t k =
      static_cast<std::size_t>(std::upper_bound(row.lons.begin(), row.lons.end(), x) -
                               row.lons.begin()) -
      1;
  if (std::fabs(x - row.lons[k]) <= kSame) return {true, k, 0};
  if (k + 1 >= n && !row.cyclic) return {};
  const double next = k + 1 < n ? row.lons[k + 1] : first + 360.0;
  // Just short of the next point counts as on it, so t is 0 exactly when lon falls on a point.
  if (std::fabs(next - x) <= kSame) return {true, (k + 1) % n, 0};
  return {true, k, (x - row.lons[k]) / (next - row.lons[k])};
}

bool at_pole(const GribRow& row) { return std::fabs(std::fabs(row.lat) - 90.0) <= kSame; }

}  // namespace

// Each gap runs from a point to the next, the last wrapping to the first plus 360, so the m gaps
// sum to 360; the row is cyclic only when the widest gap is at most the mean 360/m, that is, when
// all gaps are equal. Example: 0, 90, 180, 270 is cyclic; 0, 10, 20 has gaps 10, 10, 340 and
// starts after the 340 gap, at 0.
GribRow make_row(double lat, const std::vector<double>& lons, const std::vector<double>& values) {
  GribRow row;
  row.lat = lat;
  if (lons.empty()) return row;
  std::vector<std::size_t> order(lons.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return circle(lons[a]) < circle(lons[b]); });
  std::vector<std::size_t> kept;
  for (std::size_t k : order)
    if (kept.empty() || circle(lons[k]) - circle(lons[kept.back()]) > kSame) kept.push_back(k);
  if (kept.size() > 1 && circle(lons[kept.front()]) + 360.0 - circle(lons[kept.back()]) <= kSame)
    kept.pop_back();  // 360 is 0 again
  const std::size_t m = kept.size();
  auto gap = [&](std::size_t p) {
    const double next = p + 1 < m ? circle(lons[kept[p + 1]]) : circle(lons[kept[0]]) + 360.0;
    return next - circle(lons[kept[p]]);
  };
  // Only a gap wider by more than kSame moves widest, so near-equal gaps keep the earlier choice.
  std::size_t widest = m - 1;
  for (std::size_t p = 0; p < m; ++p)
    if (gap(p) > gap(widest) + kSame) widest = p;
  row.cyclic = m > 1 && gap(widest) <= 360.0 / static_cast<double>(m) * (1 + 1e-6);
  std::size_t start = (widest + 1) % m;
  if (row.cyclic)  // start where the grid starts its row
    for (std::size_t p = 0; p < m; ++p)
      if (std::fabs(circle(lons[kept[p]]) - circle(lons[0])) <= kSame) {
        start = p;
        break;
      }
  // The first longitude is kept as given and the rest are laid after it within 360. Example: input
  // -180, -90, 0, 90 stays as -180, -90, 0, 90 rather than 180, 270, 0, 90.
  const double first = lons[kept[start]];
  for (std::size_t p = 0; p < m; ++p) {
    const std::size_t k = kept[(start + p) % m];
    row.lons.push_back(first + (p == 0 ? 0.0 : circle(lons[k] - first)));
    // values needs one entry per input longitude; each kept point takes the value at its own input
    // index.
    row.values.push_back(values[k]);
  }
  return row;
}

bool row_reaches(const GribRow& row, double lon) {
  // A lone point at a pole stands for the whole parallel, so it reaches every longitude.
  if (row.lons.size() == 1 && at_pole(row)) return true;
  return locate(row, lon).inside;
}

bool on_point(const GribRow& row, double lon) {
  if (row.lons.size() == 1 && at_pole(row)) return true;
  const Place p = locate(row, lon);
  return p.inside && p.t == 0;
}

double row_value(const GribRow& row, double lon) {
  if (row.lons.size() == 1 && at_pole(row)) return row.values[0];
  const Place p = locate(row, lon);
  if (!p.inside) return NAN;
  const double a = row.values[p.k];
  if (p.t == 0) return a;
  // The index wraps to 0 only in a cyclic row; a NaN neighbour spreads into the result.
  const double b = row.values[(p.k + 1) % row.values.size()];
  return a + p.t * (b - a);
}

namespace {

Axis latitude_axis(const std::vector<GribRow>& rows) {
  Axis a{"lat", "latitude", "degrees_north", {}, false, false};
  for (const GribRow& r : rows) a.values.push_back(r.lat);
  return a;
}

Axis longitude_axis(const GribRow& row) {
  Axis a{"lon", "longitude", "degrees_east", row.lons, false, false};
  return a;
}

}  // namespace

// std::remainder brings lon into [-180, 180], so 280 gives -80 and AT 80W.
std::string at_longitude(double lon) {
  const double w = std::remainder(lon, 360.0);
  return "AT " + number_text(std::fabs(w)) + (w < 0 ? "W" : "E");
}

std::string at_latitude(double lat) {
  return "AT " + number_text(std::fabs(lat)) + (lat < 0 ? "S" : "N");
}

// One value per row, NaN where the row does not reach lon. A line no row reaches is refused, as is
// any line when there are no rows.
RowLine meridian(const std::vector<GribRow>& rows, double lon, const std::string& where) {
  RowLine out;
  out.along = latitude_axis(rows);
  out.cut = at_longitude(lon);
  std::size_t outside = 0, between = 0;
  for (const GribRow& r : rows) {
    out.values.push_back(row_value(r, lon));
    if (!row_reaches(r, lon)) ++outside;
    else if (!on_point(r, lon)) ++between;
  }
  const std::string asked = "--along lon=" + number_text(lon);
  if (outside == rows.size()) {
    std::string span;
    for (const GribRow& r : rows)
      if (!r.lons.empty()) {
        span = " (its rows run from " + number_text(r.lons.front()) + " to " +
               number_text(r.lons.back()) + ")";
        break;
      }
    throw IngestError(where + ": " + asked + " lies outside the grid" + span);
  }
  if (outside > 0)
    out.note = asked + ": " + std::to_string(outside) + " of " + std::to_string(rows.size()) +
               " rows do not reach it and are missing there";
  else if (between > 0)
    out.note = asked + ": interpolated in longitude between the points either side";
  return out;
}

// rows must be non-empty and ordered by latitude, since lo and hi come from the first and last
// rows; near is the closest row, the first on ties.
RowLine parallel(const std::vector<GribRow>& rows, double lat, bool same_points,
                 const std::string& where) {
  std::size_t near = 0;
  for (std::size_t j = 1; j < rows.size(); ++j)
    if (std::fabs(rows[j].lat - lat) < std::fabs(rows[near].lat - lat)) near = j;
  // Beyond the first or last row by more than half a row's step, the
  // latitude is not in the grid.
  const std::size_t n = rows.size();
  // Example: rows 90, 88.5, … give half 0.75, so lat 90.5 is kept; no row lies beyond it, so the
  // parallel at 90 is taken with a note.
  const double half =
      n > 1 ? std::fabs(rows[near == 0 ? 1 : near].lat - rows[near == 0 ? 0 : near - 1].lat) / 2
            : 0;
  const double lo = std::min(rows.front().lat, rows.back().lat);
  const double hi = std::max(rows.front().lat, rows.back().lat);
  const std::string asked = "--along lat=" + number_text(lat);
  if (lat < lo - half - kSame || lat > hi + half + kSame)
    throw IngestError(where + ": " + asked + " lies outside the grid (its rows run from " +
                      number_text(lo) + " to " + number_text(hi) + ")");
  RowLine out;
  const GribRow& r = rows[near];
  out.along = longitude_axis(r);
  if (std::fabs(r.lat - lat) <= kSame) {
    out.values = r.values;
    out.cut = at_latitude(r.lat);
    return out;
  }
  // The row on the other side of the latitude asked for, if there is one.
  std::size_t other = near;
  // A neighbour is on the other side when its offset from lat has the opposite sign to near's.
  if (near > 0 && (rows[near - 1].lat - lat) * (r.lat - lat) < 0) other = near - 1;
  if (near + 1 < n && (rows[near + 1].lat - lat) * (r.lat - lat) < 0) other = near + 1;
  if (!same_points || other == near) {
    out.values = r.values;
    out.cut = at_latitude(r.lat);
    out.note = asked + ": taking the parallel at " + number_text(r.lat);
    return out;
  }
  const GribRow& b = rows[other];
  // Example: rows at 30 and 32 with lat 30.5 give t 0.25, point by point; this needs both rows to
  // hold the same points.
  const double t = (lat - r.lat) / (b.lat - r.lat);
  for (std::size_t i = 0; i < r.values.size(); ++i)
    out.values.push_back(r.values[i] + t * (b.values[i] - r.values[i]));
  out.cut = at_latitude(lat);
  out.note = asked + ": interpolated in latitude between the parallels at " + number_text(r.lat) +
             " and " + number_text(b.lat);
  return out;
}

// Each valid point counts the same, whatever the row's spacing; a row with none gives NaN.
RowLine zonal_mean(const std::vector<GribRow>& rows) {
  RowLine out;
  out.along = latitude_axis(rows);
  out.cut = "MEAN OVER LON";
  for (const GribRow& r : rows) {  // the mean of the valid points
    double sum = 0;
    long n = 0;
    for (double v : r.values)
      if (!std::isnan(v)) sum += v, ++n;
    out.values.push_back(n ? sum / static_cast<double>(n) : NAN);
  }
  return out;
}

RowLine grid_row(const std::vector<GribRow>& rows, long j, const std::string& where) {
  if (j < 0 || static_cast<std::size_t>(j) >= rows.size())
    throw IngestError(where + ": the grid has " + std::to_string(rows.size()) +
                      " rows (j from 0 to " + std::to_string(rows.size() - 1) + ")");
  const GribRow& r = rows[static_cast<std::size_t>(j)];
  return {longitude_axis(r), r.values, at_latitude(r.lat), ""};
}

}  // namespace kestrel::ingest
