/*
 * Measures and removes uneven spacing along an increasing axis. unevenness compares each step with
 * the even step (last − first)/(n − 1), and values_for_finest_step counts how many even values
 * keep the smallest step. regrid builds n targets spaced evenly in log-pressure for a pressure
 * axis and linearly otherwise, finds the bracketing source pair and weight for each target through
 * weights, and blends the data along x or y.
 */
#include "ingest/axis_spacing.h"

#include <algorithm>
#include <cmath>

#include "ingest/axis_text.h"
#include "ingest/ingest_error.h"

namespace kestrel::ingest {

std::optional<Unevenness> unevenness(const Axis& a, bool in_log) {
  const std::size_t n = a.values.size();
  if (n < 3) return std::nullopt;
  if (in_log && !(a.values.front() > 0)) return Unevenness{0, 0, 0};
  auto at = [&](std::size_t k) { return in_log ? std::log(a.values[k]) : a.values[k]; };
  // For values 0, 1, 3 the even step is 1.5, and both steps depart by 0.5. The strict comparison
  // keeps the first, k = 0, which exceeds 0.01 × 1.5, so the axis is uneven.
  Unevenness u{0, (at(n - 1) - at(0)) / static_cast<double>(n - 1), 0};
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double d = std::fabs(at(k + 1) - at(k) - u.even_step);
    if (d > u.departure) u.departure = d, u.where = k;
  }
  if (u.departure <= kUnevenFraction * std::fabs(u.even_step)) return std::nullopt;
  return u;
}

std::string uneven_warning(const Axis& a, const Unevenness& u) {
  const std::string units = a.units.empty() ? "" : " " + a.units;
  return "warning: the spacing of " + a.name + " is uneven: between " +
         number_text(a.values[u.where]) + " and " + number_text(a.values[u.where + 1]) +
         " it departs by " + number_text(u.departure) + units + " from the even step of " +
         number_text(u.even_step) + units +
         "; kept uneven (--no-regrid), the plot places them evenly, not at their " + "coordinates";
}

std::size_t values_for_finest_step(const Axis& a, bool in_log) {
  auto at = [&](std::size_t k) { return in_log ? std::log(a.values[k]) : a.values[k]; };
  const std::size_t n = a.values.size();
  double finest = INFINITY;
  for (std::size_t k = 0; k + 1 < n; ++k)
    if (at(k + 1) > at(k)) finest = std::fmin(finest, at(k + 1) - at(k));
  // With no increasing step at all, the axis keeps its own count.
  if (!std::isfinite(finest)) return n;
  // For 0, 1, 3 the finest step is 1 and the span 3, so 4 values. The 1e-6 stops a ratio such as
  // 3.0000001 from rounding up to an extra step.
  const double steps = std::ceil((at(n - 1) - at(0)) / finest - 1e-6);
  // Written as a negated comparison, this also catches a NaN step count.
  if (!(steps < 1e9)) return std::size_t{1000000000};
  return std::max(n, static_cast<std::size_t>(steps) + 1);
}

namespace {

// The coordinate in which the axis is made even.
double scaled(const Axis& a, double v) { return a.is_pressure ? std::log(v) : v; }
double unscaled(const Axis& a, double v) { return a.is_pressure ? std::exp(v) : v; }

struct Weight {
  std::size_t lo;
  double w;  // of the value at lo + 1
};

std::vector<Weight> weights(const Axis& a, const std::vector<double>& targets) {
  std::vector<Weight> out;
  std::size_t k = 0;
  for (double t : targets) {
    const double st = scaled(a, t);
    while (k + 2 < a.values.size() && scaled(a, a.values[k + 1]) < st) ++k;
    const double x0 = scaled(a, a.values[k]), x1 = scaled(a, a.values[k + 1]);
    // A repeated coordinate, with x1 equal to x0, gives weight 0 and takes the lower point.
    double w = x1 > x0 ? (st - x0) / (x1 - x0) : 0.0;
    w = std::fmin(1.0, std::fmax(0.0, w));
    out.push_back({k, w});
  }
  return out;
}

// A target between a missing (NaN) point and another is missing: NaN
// carries through the sum. A target on a source point is that point.
double blend(double a, double b, double w) {
  if (w == 0) return a;
  if (w == 1) return b;
  return a + w * (b - a);
}

}  // namespace

void regrid(Section& s, bool along_x, std::size_t n) {
  Axis& a = along_x ? s.x : s.y;
  if (n < 2) throw IngestError("--regrid needs at least 2 values", 2);
  // An axis of a single value has nothing to interpolate, and the section is left as it is.
  if (a.values.size() < 2) return;
  if (a.is_pressure && a.values.front() <= 0)
    throw IngestError(a.name + ": a pressure of " + number_text(a.values.front()) +
                      " cannot be regridded in log-pressure");
  const double lo = scaled(a, a.values.front()), hi = scaled(a, a.values.back());
  std::vector<double> targets(n);
  for (std::size_t k = 0; k < n; ++k)
    targets[k] = unscaled(a, lo + (hi - lo) * static_cast<double>(k) / static_cast<double>(n - 1));
  // The ends are set to the source ends exactly, since exp(log(v)) may not return v. This makes
  // their weights exactly 0 or 1, so blend returns the source points unchanged.
  targets.front() = a.values.front();
  targets.back() = a.values.back();
  const std::vector<Weight> wt = weights(a, targets);
  const std::size_t nx = s.nx(), ny = s.ny();
  std::vector<double> out;
  if (along_x) {
    // The output keeps the record-major layout: n records of ny values when regridding x, and nx
    // records of n values when regridding y.
    out.resize(n * ny);
    for (std::size_t k = 0; k < n; ++k)
      for (std::size_t j = 0; j < ny; ++j)
        out[k * ny + j] = blend(s.at(wt[k].lo, j), s.at(wt[k].lo + 1, j), wt[k].w);
  } else {
    out.resize(nx * n);
    for (std::size_t i = 0; i < nx; ++i)
      for (std::size_t k = 0; k < n; ++k)
        out[i * n + k] = blend(s.at(i, wt[k].lo), s.at(i, wt[k].lo + 1), wt[k].w);
  }
  a.values = std::move(targets);
  s.values = std::move(out);
}

}  // namespace kestrel::ingest
