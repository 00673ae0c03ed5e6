// The data file the whole-run tests of the run's life and of its faulty
// environment share: small, smooth, one plot's worth.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "records/record_writer.h"

namespace kestrel::testing {

// A data file of 12 records, each one row of 10 values of a smooth field.
inline void write_smooth_data(const std::string& path) {
  std::vector<NumericRecord> records;
  for (int step = 1; step <= 12; ++step) {
    RecordLabel label{.kind = "GRID", .step = step, .name = "TEMP",
                      .level = 500, .lx = 10, .ly = 1, .npack = 1};
    std::vector<double> row;
    for (int i = 0; i < 10; ++i)
      row.push_back(10.0 * std::sin(0.5 * step) * std::cos(0.4 * i) + i);
    records.emplace_back(label, row);
  }
  write_record_file(path, records);
}

}  // namespace kestrel::testing
