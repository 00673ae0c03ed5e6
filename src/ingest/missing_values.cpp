/*
 * Turns the --missing text into a MissingRule, counts the NaN points of a Section, and replaces
 * them by that rule. count_missing is meant to run on the section as read; settle_missing then
 * takes that earlier count for its notice, and takes a fresh count to refuse a section with no
 * valid point. Special and Fill write one value over every NaN, while Nearest spreads valid values
 * outward through the grid.
 */
#include "ingest/missing_values.h"

#include <cmath>
#include <cstdlib>
#include <deque>

#include "ingest/axis_text.h"
#include "ingest/ingest_error.h"

namespace kestrel::ingest {

namespace {

// The contouring's mark of a missing point (a binary32 value).
constexpr float kSpecialValue = 1.0e38f;

}  // namespace

// Widened from the binary32 constant, so the double equals the float 1.0E38 exactly rather than
// the nearest double to 1.0e38; is_special compares against this same widened value.
double special_value() { return static_cast<double>(kSpecialValue); }

bool is_special(double v) { return v == special_value(); }

MissingRule parse_missing_rule(const std::string& text) {
  if (text == "special") return {MissingRule::Mode::Special, 0};
  if (text == "nearest") return {MissingRule::Mode::Nearest, 0};
  // rfind from position 0 matches only a prefix; the rest must parse whole and finite, so
  // "fill=-999" gives Fill -999 while "fill=", "fill=5x" or "fill=inf" fall through to the error.
  if (text.rfind("fill=", 0) == 0) {
    const std::string v = text.substr(5);
    char* end = nullptr;
    const double fill = std::strtod(v.c_str(), &end);
    if (!v.empty() && *end == '\0' && std::isfinite(fill))
      return {MissingRule::Mode::Fill, fill};
  }
  throw IngestError(
      "kestrel-rec: --missing takes special, fill=VALUE or nearest, not '" + text + "'", 2);
}

MissingCount count_missing(const Section& s) {
  MissingCount c{0, s.values.size(), 0};
  for (std::size_t k = 0; k < s.values.size(); ++k)
    if (std::isnan(s.values[k]) && c.count++ == 0) c.first = k;
  return c;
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
    // Points are numbered x-major, k = i*ny + j; a neighbour past an edge becomes k itself, which
    // is not NaN, so it is skipped. A NaN is written before it is queued, so no point is queued
    // twice.
    const std::size_t next[4] = {i > 0 ? k - ny : k, i + 1 < nx ? k + ny : k,
                                 j > 0 ? k - 1 : k, j + 1 < ny ? k + 1 : k};
    for (std::size_t m : next)
      if (std::isnan(s.values[m])) {
        s.values[m] = s.values[k];
        queue.push_back(m);
      }
  }
}

void replace_nan(Section& s, double by) {
  for (double& v : s.values)
    if (std::isnan(v)) v = by;
}

}  // namespace

std::optional<std::string> settle_missing(Section& s, const MissingRule& rule,
                                          const MissingCount& counted, const std::string& source,
                                          const std::string& marker) {
  const MissingCount now = count_missing(s);
  if (now.count == 0 && counted.count == 0) return std::nullopt;
  // Uses the fresh count and comes before the switch, so Nearest never runs with nothing to spread
  // from.
  if (now.count == now.total)
    throw IngestError(source + ": every value is missing (" + marker + ")");
  const std::string how_many = std::to_string(counted.count) + " of " +
                               std::to_string(counted.total) + " values are missing (" + marker +
                               ")";
  switch (rule.mode) {
    case MissingRule::Mode::Special:
      replace_nan(s, special_value());
      return source + ": " + how_many +
             "; marked with the special value 1.0E38, left blank on the plot";
    case MissingRule::Mode::Fill:
      replace_nan(s, rule.fill);
      return source + ": " + how_many + "; set to " + number_text(rule.fill);
    case MissingRule::Mode::Nearest:
      fill_nearest(s);
      return source + ": " + how_many + "; each set to the nearest valid value";
  }
  return std::nullopt;
}

}  // namespace kestrel::ingest
