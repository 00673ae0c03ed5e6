// Values that would wipe out the packing range. A packed record stores codes
// between its smallest and largest value, so one huge value (a missing-value
// marker such as 1E38) stretches the step of the codes until every other
// value of the record falls into the same one or two codes. Densities 0 and
// 1 store values as they are and lose nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace kestrel {

struct PackingWipeOut {
  std::size_t position;  // 0-based place of the first offending value
  double value;
  std::size_t count;     // offending values in the record
  double step;           // the step of the codes they cause
  double spread;         // the spread of the values they wipe out
};

// Splits the sorted values of a record where neighbours lie more than one
// code step apart; a group whose values differ but span less than a step is
// wiped out, and the values beyond it, farther from zero, are the cause.
// nullopt at density 0 or 1, or when no group is wiped out.
std::optional<PackingWipeOut> packing_wipe_out(std::span<const double> values, int npack);

// "position P: the value V would wipe out ..." (P from 1), or nullopt.
std::optional<std::string> packing_wipe_out_text(std::span<const double> values, int npack);

}  // namespace kestrel
