// Uneven axes. The program spaces records and the values of a record evenly,
// so an axis whose coordinates are not evenly spaced would be drawn
// distorted: the converters interpolate the section to evenly spaced values
// of the axis (in log-pressure for a pressure axis, linearly otherwise), as
// many as keep the finest step of the file (--regrid N says how many), or
// with --no-regrid warn of it, with the largest departure from the even
// step.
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

// At most this many values are made by default: a finest step far below the
// others (coordinates rounded close together) would ask for more than a
// picture can show.
inline constexpr std::size_t kMostEvenValues = 1000;

// How many even values keep the finest step of an increasing axis (in its
// logarithm when in_log), before the cap.
std::size_t values_for_finest_step(const Axis& a, bool in_log);

// Interpolates the section along x (along_x) or y to n even values of that
// axis; the axis must increase (and be positive for a pressure axis).
void regrid(Section& s, bool along_x, std::size_t n);

}  // namespace kestrel::ingest
