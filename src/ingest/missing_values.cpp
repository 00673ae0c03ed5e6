#include "ingest/missing_values.h"

#include <cmath>
#include <cstdlib>
#include <deque>

#include "ingest/axis_text.h"
#include "ingest/ingest_error.h"

namespace kestrel::ingest {

MissingRule parse_missing_rule(const std::string& text) {
  if (text == "nearest") return {MissingRule::Mode::Nearest, 0};
  if (text.rfind("fill=", 0) == 0) {
    const std::string v = text.substr(5);
    char* end = nullptr;
    const double fill = std::strtod(v.c_str(), &end);
    if (!v.empty() && *end == '\0' && std::isfinite(fill))
      return {MissingRule::Mode::Fill, fill};
  }
  throw IngestError("kestrel-rec: --missing takes fill=VALUE or nearest, not '" + text + "'",
                    2);
}

namespace {

// Every missing point takes the value of the nearest valid point in grid
// steps (a breadth-first walk from all valid points at once, so each point
// is visited once; ties go to the point reached first).
void fill_nearest(Section& s) {
  const std::size_t nx = s.nx(), ny = s.ny();
  std::deque<std::size_t> queue;
  for (std::size_t k = 0; k < s.values.size(); ++k)
    if (!std::isnan(s.values[k])) queue.push_back(k);
  while (!queue.empty()) {
    const std::size_t k = queue.front();
    queue.pop_front();
    const std::size_t i = k / ny, j = k % ny;
    const std::size_t next[4] = {i > 0 ? k - ny : k, i + 1 < nx ? k + ny : k,
                                 j > 0 ? k - 1 : k, j + 1 < ny ? k + 1 : k};
    for (std::size_t m : next)
      if (std::isnan(s.values[m])) {
        s.values[m] = s.values[k];
        queue.push_back(m);
      }
  }
}

}  // namespace

std::optional<std::string> settle_missing(Section& s, const MissingRule& rule,
                                          const std::string& source,
                                          const std::string& marker) {
  std::size_t count = 0, first = 0;
  for (std::size_t k = 0; k < s.values.size(); ++k)
    if (std::isnan(s.values[k]) && count++ == 0) first = k;
  if (count == 0) return std::nullopt;
  const std::string how_many = std::to_string(count) + " of " +
                               std::to_string(s.values.size()) + " values are missing (" +
                               marker + ")";
  if (rule.mode == MissingRule::Mode::Refuse) {
    const std::size_t i = first / s.ny(), j = first % s.ny();
    throw IngestError(source + ": " + how_many + ", the first at " + s.x.name + "=" +
                      number_text(s.x.values[i]) + " " + s.y.name + "=" +
                      number_text(s.y.values[j]) +
                      "; give --missing fill=VALUE or --missing nearest");
  }
  if (count == s.values.size())
    throw IngestError(source + ": every value is missing (" + marker + ")");
  if (rule.mode == MissingRule::Mode::Fill) {
    for (double& v : s.values)
      if (std::isnan(v)) v = rule.fill;
    return source + ": " + how_many + "; set to " + number_text(rule.fill);
  }
  fill_nearest(s);
  return source + ": " + how_many + "; each set to the nearest valid value";
}

}  // namespace kestrel::ingest
