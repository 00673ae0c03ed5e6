/*
 * Reads the coefficients of hybrid or sigma model levels, and the whole surface pressure field,
 * from a netCDF file, then moves data from model levels to pressure levels. hybrid_terms fills
 * HybridTerms, and pressure_levels derives the target levels from it once, at a standard surface.
 * hyperslab_on_levels then takes each column of a hyperslab, works out its model-level pressures
 * from that column's own surface pressure, and passes it to column_on_levels for log-pressure
 * interpolation.
 */
#include "ingest/hybrid_levels.h"

#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "ingest/axis_spacing.h"
#include "ingest/axis_units.h"
#include "ingest/ingest_error.h"

namespace kestrel::ingest {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "a: hyam b: hybm p0: P0 ps: PS" as term -> variable.
std::map<std::string, std::string> formula_terms(const std::string& text) {
  std::map<std::string, std::string> terms;
  std::istringstream words(text);
  std::string term;
  // A word ending in ':' names a term and the next word is its variable; a repeated term replaces
  // the earlier one.
  for (std::string w; words >> w;) {
    if (w.back() == ':') term = w.substr(0, w.size() - 1);
    else if (!term.empty()) terms[term] = w, term.clear();
  }
  return terms;
}

std::vector<double> whole(const NetcdfFile& f, int var, const std::string& name) {
  int ndims = 0;
  f.check(nc_inq_varndims(f.id(), var, &ndims), name);
  std::vector<int> dims(static_cast<std::size_t>(ndims));
  f.check(nc_inq_vardimid(f.id(), var, dims.data()), name);
  std::size_t n = 1;
  for (int d : dims) {
    size_t len = 0;
    f.check(nc_inq_dimlen(f.id(), d, &len), name);
    n *= len;
  }
  // More than 2^27 values are refused before allocating; a variable with no dimensions is one
  // value.
  if (n > (std::size_t{1} << 27)) throw IngestError(f.path() + ": " + name + " is too large");
  std::vector<double> v(n);
  f.check(nc_get_var_double(f.id(), var, v.data()), name);
  return v;
}

// A variable's values in Pa (its units, or Pa when it has none).
std::vector<double> in_pascal(const NetcdfFile& f, int var, const std::string& name) {
  std::vector<double> v = whole(f, var, name);
  const std::string units = f.text_attribute(var, "units");
  if (units.empty()) return v;
  const auto c = unit_change(units, "Pa");
  if (!c) throw IngestError(f.path() + ": " + name + " is in '" + units + "', not a pressure");
  for (double& x : v) x = c->scale * x + c->offset;
  return v;
}

std::optional<int> named(const NetcdfFile& f, const std::string& name) {
  return name.empty() ? std::nullopt : f.variable(name);
}

}  // namespace

bool is_model_level(const NetcdfFile& f, int coordinate) {
  const std::string standard = f.text_attribute(coordinate, "standard_name");
  const std::string units = lower(f.text_attribute(coordinate, "units"));
  const std::string name = lower(f.text_attribute(coordinate, "long_name"));
  // standard_name is matched as written, by prefix for the hybrid forms; units and long_name are
  // matched in lower case anywhere in the text.
  return standard.rfind("atmosphere_hybrid_sigma", 0) == 0 ||
         standard == "atmosphere_sigma_coordinate" || units.find("sigma") != std::string::npos ||
         name.find("hybrid") != std::string::npos || name.find("sigma") != std::string::npos;
}

std::optional<HybridTerms> hybrid_terms(const NetcdfFile& f, int coordinate,
                                        std::vector<std::string>& notices) {
  if (!is_model_level(f, coordinate)) return std::nullopt;
  auto terms = formula_terms(f.text_attribute(coordinate, "formula_terms"));
  if (terms.empty()) {
    terms["a"] = f.text_attribute(coordinate, "A_var");
    terms["b"] = f.text_attribute(coordinate, "B_var");
    terms["p0"] = f.text_attribute(coordinate, "P0_var");
    terms["ps"] = f.text_attribute(coordinate, "PS_var");
    // With no B_var attribute, all four names fall back together, even when A_var or the others
    // were given.
    if (terms["b"].empty()) terms = {{"a", "hyam"}, {"b", "hybm"}, {"p0", "P0"}, {"ps", "PS"}};
  }
  HybridTerms t;
  const auto ps = named(f, terms["ps"]);
  std::optional<int> a = named(f, terms["a"]), b = named(f, terms["b"]);
  const auto ap = named(f, terms["ap"]), sigma = named(f, terms["sigma"]);
  const auto ptop = named(f, terms["ptop"]);
  // A surface pressure is needed, plus sigma or b, and b must come with a or ap; sigma wins when
  // both are there.
  if (!ps || !(b || sigma) || (b && !a && !ap)) return std::nullopt;
  // Sigma is stored as b, with a = 1 - sigma and p0 = ptop (0 without ptop, giving p = sigma ps);
  // only ptop's first value is used.
  if (sigma) {  // p = ptop + sigma (ps - ptop) = (1 - sigma) ptop + sigma ps
    t.b = whole(f, *sigma, terms["sigma"]);
    t.p0 = ptop ? in_pascal(f, *ptop, terms["ptop"]).at(0) : 0.0;
    for (double s : t.b) t.a.push_back(1 - s);
    t.described = terms["sigma"] + (ptop ? ", " + terms["ptop"] : "") + ", " + terms["ps"];
  } else {
    t.b = whole(f, *b, terms["b"]);
    if (ap) {
      t.a = in_pascal(f, *ap, terms["ap"]);
      // ap is already in Pa, so p0 of 1 leaves a p0 = ap.
      t.p0 = 1;
    } else {
      t.a = whole(f, *a, terms["a"]);
      if (const auto p0 = named(f, terms["p0"])) {
        t.p0 = in_pascal(f, *p0, terms["p0"]).at(0);
      } else {
        t.p0 = 100000;
        // The notice names the variable asked for, or p0 when no name was given.
        notices.push_back((terms["p0"].empty() ? std::string("p0") : terms["p0"]) +
                          " is not in the file: taken as 1000 hPa");
      }
    }
    t.described = (ap ? terms["ap"] : terms["a"]) + ", " + terms["b"] + ", " + terms["ps"];
  }
  t.ps = in_pascal(f, *ps, terms["ps"]);
  int ndims = 0;
  f.check(nc_inq_varndims(f.id(), *ps, &ndims), terms["ps"]);
  std::vector<int> dims(static_cast<std::size_t>(ndims));
  f.check(nc_inq_vardimid(f.id(), *ps, dims.data()), terms["ps"]);
  // The dimension names and lengths of ps let column_ps find each column's value in t.ps.
  for (int d : dims) {
    char name[NC_MAX_NAME + 1] = {};
    size_t len = 0;
    f.check(nc_inq_dim(f.id(), d, name, &len), terms["ps"]);
    t.ps_dims.push_back(name);
    t.ps_shape.push_back(len);
  }
  // a and b of different lengths count as no model levels at all.
  if (t.a.size() != t.b.size()) return std::nullopt;
  return t;
}

// Levels are placed for a fixed surface of 1000 hPa, not each column's own; after sorting, any
// pressure that is not above 0 is dropped, NaN included. Example: pressures from 1000 to 100000 Pa
// with n 3 give 10, 100 and 1000 hPa.
std::vector<double> pressure_levels(const HybridTerms& t) {
  const double surface = 100000;
  std::vector<double> p;
  for (std::size_t k = 0; k < t.a.size(); ++k) p.push_back(t.a[k] * t.p0 + t.b[k] * surface);
  std::sort(p.begin(), p.end());
  p.erase(std::remove_if(p.begin(), p.end(), [](double v) { return !(v > 0); }), p.end());
  if (p.size() < 2) throw IngestError("the model levels give fewer than 2 pressures");
  Axis a;
  a.values = p;
  const std::size_t n = std::min(values_for_finest_step(a, true), kMostEvenValues);
  std::vector<double> levels(n);
  const double lo = std::log(p.front()), hi = std::log(p.back());
  for (std::size_t k = 0; k < n; ++k)
    levels[k] =
        std::exp(lo + (hi - lo) * static_cast<double>(k) / static_cast<double>(n - 1)) / 100;
  // The ends are taken from the pressures themselves, so exp and log rounding cannot push them
  // past the model levels.
  levels.front() = p.front() / 100, levels.back() = p.back() / 100;
  return levels;
}

std::vector<double> column_on_levels(const std::vector<double>& values,
                                     const std::vector<double>& pressures,
                                     const std::vector<double>& levels) {
  // An index sort keeps values paired with their pressures; k only moves forward, so levels must
  // be increasing, as pressure_levels gives them.
  std::vector<std::size_t> order(values.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(),
            [&](std::size_t i, std::size_t j) { return pressures[i] < pressures[j]; });
  std::vector<double> out(levels.size(), NAN);
  std::size_t k = 0;
  for (std::size_t m = 0; m < levels.size(); ++m) {
    const double p = levels[m] * 100;
    const double top = pressures[order.front()], bottom = pressures[order.back()];
    // A rounding past the ends (the levels' own ends) is no step outside.
    if (p < top * (1 - 1e-9) || p > bottom * (1 + 1e-9) || order.size() < 2) continue;
    while (k + 2 < order.size() && pressures[order[k + 1]] < p) ++k;
    // k stops at the second-last level, so k + 1 always exists; equal pressures give weight 0.
    const double p0 = pressures[order[k]], p1 = pressures[order[k + 1]];
    // Example: between 50000 and 100000 Pa, p 70711 Pa gives w 0.5; clamping holds a p in the 1e-9
    // margin onto the end.
    double w = p1 > p0 ? (std::log(p) - std::log(p0)) / (std::log(p1) - std::log(p0)) : 0;
    w = std::clamp(w, 0.0, 1.0);
    const double v0 = values[order[k]], v1 = values[order[k + 1]];
    // An exact end takes that level's value alone, so a NaN at the other level does not spread
    // into it.
    out[m] = w == 0 ? v0 : w == 1 ? v1 : v0 + w * (v1 - v0);
  }
  return out;
}

namespace {

// The surface pressure of the column at `idx` of the hyperslab.
double column_ps(const HybridTerms& t, const std::vector<std::size_t>& ps_at,
                 const std::vector<std::size_t>& start, const std::vector<std::size_t>& idx) {
  // This is a row-major offset into the whole ps field, each index being start plus position.
  // Example: shape (2, 3, 4) at 1, 2, 0 gives (1 * 3 + 2) * 4 + 0 = 20.
  std::size_t offset = 0;
  for (std::size_t j = 0; j < ps_at.size(); ++j)
    offset = offset * t.ps_shape[j] + start[ps_at[j]] + idx[ps_at[j]];
  return t.ps[offset];
}

}  // namespace

std::vector<double> hyperslab_on_levels(const std::vector<double>& raw,
                                        const std::vector<std::size_t>& start,
                                        const std::vector<std::size_t>& count, std::size_t kl,
                                        const std::vector<std::size_t>& ps_at,
                                        const HybridTerms& t, const std::vector<double>& levels) {
  const std::size_t n = count.size();
  std::vector<std::size_t> out_count = count;
  out_count[kl] = levels.size();
  // Both layouts are row-major; the output has levels.size() along kl. Example: count 2, 5, 3, kl
  // 1, 4 levels give strides 15, 3, 1 in and 12, 3, 1 out.
  std::vector<std::size_t> stride(n, 1), out_stride(n, 1);
  for (std::size_t k = n - 1; k-- > 0;) {
    stride[k] = stride[k + 1] * count[k + 1];
    out_stride[k] = out_stride[k + 1] * out_count[k + 1];
  }
  std::vector<double> out(out_stride[0] * out_count[0]);
  std::vector<std::size_t> idx(n, 0);
  std::vector<double> column(count[kl]), pressures(count[kl]);
  for (bool more = true; more;) {
    std::size_t in = 0, at = 0;
    for (std::size_t k = 0; k < n; ++k) in += idx[k] * stride[k], at += idx[k] * out_stride[k];
    const double ps = column_ps(t, ps_at, start, idx);
    for (std::size_t m = 0; m < count[kl]; ++m) {
      column[m] = raw[in + m * stride[kl]];
      // t.a and t.b hold every model level in the file, so they are indexed from start[kl].
      pressures[m] = t.a[start[kl] + m] * t.p0 + t.b[start[kl] + m] * ps;
    }
    const std::vector<double> on = column_on_levels(column, pressures, levels);
    for (std::size_t m = 0; m < on.size(); ++m) out[at + m * out_stride[kl]] = on[m];
    more = false;
    // The last dimension turns fastest; when every dimension but kl has wrapped, all columns are
    // done.
    for (std::size_t k = n; k-- > 0;) {  // the odometer, the levels held at 0
      if (k == kl) continue;
      if (++idx[k] < count[k]) {
        more = true;
        break;
      }
      idx[k] = 0;
    }
  }
  return out;
}

}  // namespace kestrel::ingest
