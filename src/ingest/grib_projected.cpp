#include "ingest/grib_projected.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ingest/axis_text.h"
#include "ingest/ingest_error.h"

namespace kestrel::ingest {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A line of more points than this is drawn at a coarser step.
constexpr double kMostPoints = 4000;

// A corner of a grid cell: its longitude relative to the point sought, its
// latitude and its value.
struct Corner {
  double x, y, v;
};

// The value at (0, y0) in the cell of corners (i, j), (i+1, j), (i, j+1),
// (i+1, j+1): the bilinear map of the corners inverted by Newton's method.
bool in_cell(const Corner (&c)[4], double y0, double& value) {
  double xmin = c[0].x, xmax = c[0].x, ymin = c[0].y, ymax = c[0].y;
  for (const Corner& k : c) {
    xmin = std::min(xmin, k.x), xmax = std::max(xmax, k.x);
    ymin = std::min(ymin, k.y), ymax = std::max(ymax, k.y);
  }
  // A cell astride the other side of the globe, or far from the point.
  if (xmax - xmin > 180 || xmin > 1e-9 || xmax < -1e-9 || ymin > y0 + 1e-9 || ymax < y0 - 1e-9)
    return false;
  double s = 0.5, t = 0.5;
  for (int it = 0; it < 30; ++it) {
    const double x =
        (1 - s) * (1 - t) * c[0].x + s * (1 - t) * c[1].x + (1 - s) * t * c[2].x + s * t * c[3].x;
    const double y =
        (1 - s) * (1 - t) * c[0].y + s * (1 - t) * c[1].y + (1 - s) * t * c[2].y + s * t * c[3].y;
    const double xs = (1 - t) * (c[1].x - c[0].x) + t * (c[3].x - c[2].x);
    const double xt = (1 - s) * (c[2].x - c[0].x) + s * (c[3].x - c[1].x);
    const double ys = (1 - t) * (c[1].y - c[0].y) + t * (c[3].y - c[2].y);
    const double yt = (1 - s) * (c[2].y - c[0].y) + s * (c[3].y - c[1].y);
    const double det = xs * yt - xt * ys;
    if (std::fabs(det) < 1e-300) return false;
    const double ds = (x * yt - (y - y0) * xt) / det;
    const double dt = (xs * (y - y0) - ys * x) / det;
    s -= ds, t -= dt;
    if (std::fabs(ds) + std::fabs(dt) < 1e-13) break;
  }
  constexpr double kEdge = 1e-7;
  if (!(s > -kEdge && s < 1 + kEdge && t > -kEdge && t < 1 + kEdge)) return false;
  s = std::clamp(s, 0.0, 1.0), t = std::clamp(t, 0.0, 1.0);
  value = (1 - s) * (1 - t) * c[0].v + s * (1 - t) * c[1].v + (1 - s) * t * c[2].v +
          s * t * c[3].v;  // NaN next to a missing point
  return true;
}

// The value at (lat, lon); false where no cell of the grid holds the point.
bool value_at(const ProjectedGrid& g, double lat, double lon, double& value) {
  for (long j = 0; j + 1 < g.nj; ++j)
    for (long i = 0; i + 1 < g.ni; ++i) {
      Corner c[4];
      const std::size_t k[4] = {g.point(i, j), g.point(i + 1, j), g.point(i, j + 1),
                                g.point(i + 1, j + 1)};
      for (int n = 0; n < 4; ++n)
        c[n] = {std::remainder(g.lons[k[n]] - lon, 360.0), g.lats[k[n]], g.values[k[n]]};
      if (in_cell(c, lat, value)) return true;
    }
  return false;
}

// The grid's step in degrees of latitude, near its middle.
double step_of(const ProjectedGrid& g) {
  const long i = std::max(0L, g.ni / 2 - 1), j = std::max(0L, g.nj / 2 - 1);
  const std::size_t a = g.point(i, j), b = g.point(std::min(i + 1, g.ni - 1), j),
                    c = g.point(i, std::min(j + 1, g.nj - 1));
  auto apart = [&](std::size_t p, std::size_t q) {
    const double dx =
        std::remainder(g.lons[q] - g.lons[p], 360.0) * std::cos(g.lats[p] * kPi / 180);
    return std::hypot(g.lats[q] - g.lats[p], dx);
  };
  const double d = std::min(apart(a, b) > 0 ? apart(a, b) : apart(a, c),
                            apart(a, c) > 0 ? apart(a, c) : apart(a, b));
  return d > 0 ? d : 1;
}

// 1, 2 or 5 times a power of ten, at most `d`: the line's points fall on
// round latitudes or longitudes.
double round_step(double d) {
  const double ten = std::pow(10.0, std::floor(std::log10(d)));
  return d >= 5 * ten ? 5 * ten : d >= 2 * ten ? 2 * ten : ten;
}

// The points of a line, `count` of them from `first` by `step`, placed by
// `place` (lat, lon of the k-th); the stretch inside the grid is kept.
template <typename Place>
RowLine line(const ProjectedGrid& g, double first, double step, long count, Place place, Axis along,
             const std::string& what, const std::string& where) {
  long begin = -1, end = -1;
  std::vector<double> values(static_cast<std::size_t>(count), NAN);
  for (long k = 0; k < count; ++k) {
    const auto [lat, lon] = place(first + static_cast<double>(k) * step);
    if (value_at(g, lat, lon, values[static_cast<std::size_t>(k)])) {
      if (begin < 0) begin = k;
      end = k;
    }
  }
  if (begin < 0) throw IngestError(where + ": " + what + " does not cross the grid");
  RowLine out;
  out.along = std::move(along);
  for (long k = begin; k <= end; ++k) {
    out.along.values.push_back(first + static_cast<double>(k) * step);
    out.values.push_back(values[static_cast<std::size_t>(k)]);
  }
  out.note = what + ": interpolated in the grid's cells from " +
             number_text(out.along.values.front()) + " to " + number_text(out.along.values.back()) +
             " every " + number_text(step) + " degrees";
  return out;
}

}  // namespace

RowLine projected_meridian(const ProjectedGrid& g, double lon, const std::string& where) {
  const auto [lo, hi] = std::minmax_element(g.lats.begin(), g.lats.end());
  const double step = round_step(std::max(step_of(g), (*hi - *lo) / kMostPoints));
  const double first = std::floor(*lo / step) * step;
  const auto count = static_cast<long>((*hi - first) / step) + 2;
  RowLine out = line(
      g, first, step, count,
      [lon](double lat) {
        return std::pair{lat, lon};
      },
      Axis{"lat", "latitude", "degrees_north", {}, false, false}, "--along lon=" + number_text(lon),
      where);
  out.cut = at_longitude(lon);
  return out;
}

RowLine projected_parallel(const ProjectedGrid& g, double lat, const std::string& where) {
  // Longitudes measured from the grid's first point, so that a grid across
  // the date line runs on without a jump.
  const double base = g.lons.front();
  double lo = 0, hi = 0;
  for (double x : g.lons) {
    const double r = std::remainder(x - base, 360.0);
    lo = std::min(lo, r), hi = std::max(hi, r);
  }
  const double shrink = std::max(std::cos(lat * kPi / 180), 0.01);
  const double step = round_step(std::max(step_of(g) / shrink, (hi - lo) / kMostPoints));
  const double first = std::floor((base + lo) / step) * step;
  const auto count = static_cast<long>((base + hi - first) / step) + 2;
  RowLine out = line(
      g, first, step, count,
      [lat](double lon) {
        return std::pair{lat, lon};
      },
      Axis{"lon", "longitude", "degrees_east", {}, false, false}, "--along lat=" + number_text(lat),
      where);
  out.cut = at_latitude(lat);
  return out;
}

}  // namespace kestrel::ingest
