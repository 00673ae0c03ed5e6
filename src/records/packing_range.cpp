/*
 * Finds values that stretch a packed density's code step so far that a cluster of other, distinct
 * values collapses into less than one step, and phrases a message about them. Values are rounded
 * to binary32 and sorted. They are split into groups wherever neighbours lie more than one step
 * apart, and the largest narrow group is taken as the one wiped out. The values beyond that group
 * are then counted as its cause.
 */
#include "records/packing_range.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kestrel {

namespace {

// The step of the codes at density p over [lo, hi].
double code_step(double lo, double hi, int p) {
  // Density p gives 64/p bits per code, held to 31 bits as in paccrn; p = 4 gives 16 bits, so the
  // step is (hi - lo) / 65535.
  const int nbits = 64 / p;
  const int b = std::min(nbits, 31);
  return (hi - lo) / (std::ldexp(1.0, b) - 1.0);
}

struct Group {
  double lo, hi;
  std::size_t size;
};

std::vector<Group> groups(const std::vector<double>& sorted, double step) {
  std::vector<Group> out{{sorted.front(), sorted.front(), 1}};
  for (std::size_t k = 1; k < sorted.size(); ++k) {
    // A gap wider than one step starts a group with size 0; the two lines below then set its hi
    // and count the value.
    if (sorted[k] - out.back().hi > step) out.push_back({sorted[k], sorted[k], 0});
    out.back().hi = sorted[k];
    ++out.back().size;
  }
  return out;
}

}  // namespace

std::optional<PackingWipeOut> packing_wipe_out(std::span<const double> values, int npack) {
  const int p = std::abs(npack);
  if (p <= 1 || p > 32 || values.empty()) return std::nullopt;
  // The packer works on binary32 values.
  std::vector<double> sorted;
  sorted.reserve(values.size());
  for (double v : values) sorted.push_back(static_cast<float>(v));
  std::sort(sorted.begin(), sorted.end());
  const double step = code_step(sorted.front(), sorted.back(), p);
  // Equal extremes give a step of 0 and nothing to wipe out; the negated test also turns away a
  // NaN step.
  if (!(step > 0)) return std::nullopt;
  const std::vector<Group> all = groups(sorted, step);
  const Group* wiped = nullptr;
  for (const Group& g : all)
    if (g.hi > g.lo && g.hi - g.lo < step && (!wiped || g.size > wiped->size)) wiped = &g;
  if (!wiped) return std::nullopt;
  const double reach = std::max(std::fabs(wiped->lo), std::fabs(wiped->hi));
  const auto outside = [&](double v) { return v < wiped->lo || v > wiped->hi; };
  const auto farther = [&](double v) { return outside(v) && std::fabs(v) > reach; };
  // When some value outside the group lies farther from zero than both its ends, only such values
  // are blamed; otherwise every value outside the group is.
  const bool any_farther = std::any_of(sorted.begin(), sorted.end(), farther);
  std::optional<PackingWipeOut> found;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const double v = static_cast<float>(values[k]);
    if (any_farther ? !farther(v) : !outside(v)) continue;
    // Position and value are those of the first offender in the caller's order, and the value is
    // reported unrounded.
    if (!found) found = PackingWipeOut{k, values[k], 0, step, wiped->hi - wiped->lo};
    ++found->count;
  }
  return found;
}

std::optional<std::string> packing_wipe_out_text(std::span<const double> values, int npack) {
  const auto w = packing_wipe_out(values, npack);
  if (!w) return std::nullopt;
  char text[400];
  std::snprintf(text, sizeof text,
                "position %zu: the value %.9g would wipe out the packing range at "
                "density %d (its code step %.3g is wider than the spread %.3g of the "
                "other values; %zu such value%s); write at density 0 or 1, or leave %s out",
                w->position + 1, w->value, std::abs(npack), w->step, w->spread, w->count,
                w->count == 1 ? "" : "s", w->count == 1 ? "it" : "them");
  return std::string(text);
}

}  // namespace kestrel
