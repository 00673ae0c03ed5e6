// Reading back a recorded call: its name and its arguments as texts and
// numbers, for checks that compare reals within a tolerance.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace shading_test {

struct RecordedCall {
  std::string name;
  std::vector<std::string> args;  // split at top-level commas
  float real(size_t i) const { return std::strtof(args.at(i).c_str(), nullptr); }
  int integer(size_t i) const { return std::atoi(args.at(i).c_str()); }
};

inline RecordedCall parse_call(const std::string& line) {
  RecordedCall c;
  const size_t open = line.find('(');
  c.name = line.substr(0, open);
  if (open == std::string::npos) return c;
  std::string inner = line.substr(open + 1, line.size() - open - 2);
  std::string cur;
  bool quoted = false;
  int depth = 0;
  for (char ch : inner) {
    if (ch == '"') quoted = !quoted;
    if (!quoted && ch == '[') ++depth;
    if (!quoted && ch == ']') --depth;
    if (ch == ',' && !quoted && depth == 0) {
      c.args.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!inner.empty()) c.args.push_back(cur);
  return c;
}

// The recorded calls of one routine, in order.
inline std::vector<RecordedCall> calls_named(
    const std::vector<std::string>& log, const std::string& name) {
  std::vector<RecordedCall> out;
  for (const std::string& line : log) {
    RecordedCall c = parse_call(line);
    if (c.name == name) out.push_back(c);
  }
  return out;
}

}  // namespace shading_test
