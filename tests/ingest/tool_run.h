// Running kestrel-rec as a user does, and reading back what it wrote with
// its own dump.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kestrel::testing {

struct ToolRun {
  int status;
  std::string out, err;
};

inline ToolRun run_tool(const std::string& args) {
  const std::string cmd =
      std::string(KESTREL_BINARY_DIR "/kestrel-rec ") + args + " >out.txt 2>err.txt";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp("out.txt"), slurp("err.txt")};
}

struct DumpedRecord {
  std::string label;  // the label line as list prints it
  std::vector<double> values;
};

// The records of `file` as `kestrel-rec dump` shows them.
inline std::vector<DumpedRecord> dump_records(const std::string& file) {
  const ToolRun r = run_tool("dump " + file);
  std::vector<DumpedRecord> out;
  if (r.status != 0) return out;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("record ", 0) == 0) out.push_back({line.substr(7), {}});
    else if (!out.empty()) out.back().values.push_back(std::strtod(line.c_str(), nullptr));
  }
  return out;
}

// The records of `file` hold `records` rows of `length` values, `value(r, p)`
// at record r, position p (from 0), within `tolerance`.
template <typename Value>
void expect_section(const std::string& file, std::size_t records, std::size_t length,
                    const Value& value, double tolerance) {
  const auto recs = dump_records(file);
  ASSERT_EQ(recs.size(), records);
  for (std::size_t i = 0; i < recs.size(); ++i) {
    ASSERT_EQ(recs[i].values.size(), length) << "record " << i;
    for (std::size_t j = 0; j < length; ++j)
      EXPECT_NEAR(recs[i].values[j], value(i, j), tolerance) << "record " << i << " position " << j;
  }
}

}  // namespace kestrel::testing
