// A section read from a model file, before it becomes labelled records: one
// record per value of the record axis `x`, each record the values along `y`.
// Missing points are NaN until a --missing rule has replaced them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrel::ingest {

struct Axis {
  std::string name;        // the dimension or key it comes from
  std::string long_name;   // for the axis title ("" when there is none)
  std::string units;
  std::vector<double> values;
  bool is_time = false;      // values give the records' STEP
  bool is_pressure = false;  // --regrid interpolates in log-pressure
  bool grows_down = false;   // pressure, or CF positive="down": upward it decreases
  bool is_index = false;     // no coordinates in the file: numbered 0, 1, ...
  bool logarithmic = false;  // the values are even in their logarithm
  std::string title = "";    // given on the command line: the whole axis title
};

// What the section shows, for card 3 of a starting deck.
struct FieldText {
  std::string name, long_name, units;
  std::vector<std::string> cuts;  // "AT 51N", "MEAN OVER LON"
  std::string title = "";         // given on the command line: the whole of card 3
  std::string standard_name = "";  // CF standard_name (GRIB: cfName), "" when none
};

struct Section {
  Axis x, y;
  FieldText field;
  std::vector<double> values;  // x index first: values[i * y.size + j]

  std::size_t nx() const { return x.values.size(); }
  std::size_t ny() const { return y.values.size(); }
  double& at(std::size_t i, std::size_t j) { return values[i * ny() + j]; }
  double at(std::size_t i, std::size_t j) const { return values[i * ny() + j]; }
};

}  // namespace kestrel::ingest
