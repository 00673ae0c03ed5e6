/*
 * Puts a section's axes in the order the program draws. The values are stored record by record, ny
 * values of y for each x, at positions i*ny onward. turn_increasing reverses any axis whose last
 * value is below its first and records which axes it turned. keep_up is called later on the
 * increasing section with that record: it flips y back where the axis grows downward and reports
 * each axis whose final order differs from the file's.
 */
#include "ingest/axis_order.h"

#include <algorithm>

#include "ingest/axis_text.h"

namespace kestrel::ingest {

namespace {

bool decreases(const Axis& a) {
  // Only the two ends are compared, and an axis of fewer than two values never counts as
  // decreasing.
  return a.values.size() > 1 && a.values.back() < a.values.front();
}

void reverse_records(Section& s) {
  const std::size_t nx = s.nx(), ny = s.ny();
  // Swaps record i with record nx-1-i; when nx is odd the middle record stays in place.
  for (std::size_t i = 0; i < nx / 2; ++i)
    std::swap_ranges(s.values.begin() + i * ny, s.values.begin() + (i + 1) * ny,
                     s.values.begin() + (nx - 1 - i) * ny);
  std::reverse(s.x.values.begin(), s.x.values.end());
}

void reverse_each_record(Section& s) {
  const std::size_t nx = s.nx(), ny = s.ny();
  for (std::size_t i = 0; i < nx; ++i)
    std::reverse(s.values.begin() + i * ny, s.values.begin() + (i + 1) * ny);
  std::reverse(s.y.values.begin(), s.y.values.end());
}

std::string run(const Axis& a) {
  return number_text(a.values.front()) + " to " + number_text(a.values.back());
}

}  // namespace

FileOrder turn_increasing(Section& s) {
  FileOrder f{decreases(s.x), decreases(s.y)};
  if (f.x_decreased) reverse_records(s);
  if (f.y_decreased) reverse_each_record(s);
  return f;
}

std::vector<std::string> keep_up(Section& s, const FileOrder& file) {
  std::vector<std::string> notices;
  if (file.x_decreased)
    notices.push_back(s.x.name + " decreases in the file: the records are turned round to run from " +
                      run(s.x));
  const bool y_down = s.y.grows_down;
  if (y_down) reverse_each_record(s);
  // A file that gave y decreasing, on an axis that grows downward, ends where it began and gets no
  // notice; any mismatch between the file's direction and `grows_down` gets one.
  if (file.y_decreased != y_down)
    notices.push_back(s.y.name + (file.y_decreased ? " decreases" : " increases") +
                      " in the file: the values of each record are turned round to run upward "
                      "from " +
                      run(s.y) + (y_down ? ", the greatest " + s.y.name + " at the bottom" : ""));
  return notices;
}

}  // namespace kestrel::ingest
