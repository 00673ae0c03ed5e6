// The colour tables of a shaded starting deck, made of the fixed colour
// table's fill codes so that lightness reads as value: a field of one kind
// of sign gets a sequential table, pale yellow through orange and red to
// dark purple, its CIELAB lightness falling band by band; a field that
// changes sign (or whose standard name says it is read about zero) a
// diverging one, blues below zero and reds above, lightness falling alike
// on both sides away from zero.
#pragma once

#include <string>
#include <vector>

namespace kestrel::ingest {

enum class TableKind { Sequential, Diverging };

// The most bands of each table: the sequential table has this many
// distinct lightnesses, each side of the diverging table half as many.
inline constexpr int kSequentialBands = 18;
inline constexpr int kDivergingSide = 9;

// The kind of table for a field: by its CF standard name where that says
// (a temperature, a pressure, a height are sequential; a wind component,
// a velocity, an anomaly, a velocity potential or stream function
// diverging), otherwise diverging only when the values change sign.
TableKind table_kind(const std::string& standard_name, double lo, double hi);

// Whether a CF standard name names a magnitude, read from low to high
// whatever its sign (a temperature in degrees Celsius).
bool magnitude_name(const std::string& standard_name);

struct Levels;

// Fill codes for the bands between the levels (count + 1 of them), lightest
// first for a sequential table (reversed, darkest at the most negative, when
// `dark_low`); for a diverging one by each band's side of zero.
std::vector<int> band_colours(const Levels& l, TableKind kind, bool dark_low);

// The bands below zero and at or above it of a diverging table.
struct Sides {
  int below = 0, above = 0;
};
Sides diverging_sides(const Levels& l);

}  // namespace kestrel::ingest
