// The number editing of the layout engine: one value into one field of w
// columns under Iw, Fw.d, Ew.d or Gw.d, as a Fortran run-time writes it.
// A value that does not fit is w asterisks. Reals are rounded from their
// exact binary value.
#pragma once

#include <string>

namespace kestrel {

std::string edit_integer(long long value, int width);
// `scale` is the factor k of a preceding kP.
std::string edit_fixed(double value, int width, int decimals, int scale = 0);
std::string edit_exponent(double value, int width, int decimals,
                          int scale = 0);
std::string edit_general(double value, int width, int decimals,
                         int scale = 0);

}  // namespace kestrel
