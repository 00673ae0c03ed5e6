// Uneven axes. The program spaces records and the values of a record evenly,
// so an axis whose coordinates are not evenly spaced is drawn distorted: the
// converters warn of it, with the largest departure from the even step, and
// --regrid N interpolates the section to N evenly spaced values of the axis
// (in log-pressure for a pressure axis, linearly otherwise).
#pragma once

#include <optional>
#include <string>

#include "ingest/section.h"

namespace kestrel::ingest {

// A spacing that departs from the even step by more than this fraction of
// the step is uneven (a hundredth of a step cannot be seen on a plot).
inline constexpr double kUnevenFraction = 0.01;

struct Unevenness {
  double departure;   // largest |spacing - even step|
  double even_step;   // (last - first) / (n - 1)
  std::size_t where;  // index of the first coordinate of that spacing
};

// The unevenness of an increasing axis, in its values or (in_log) in their
// logarithms; nullopt when it is even.
std::optional<Unevenness> unevenness(const Axis& a, bool in_log = false);

// The warning for an uneven axis, with what to add to the command line.
std::string uneven_warning(const Axis& a, const Unevenness& u);

// Interpolates the section along x (along_x) or y to n even values of that
// axis; the axis must increase (and be positive for a pressure axis).
void regrid(Section& s, bool along_x, std::size_t n);

}  // namespace kestrel::ingest
