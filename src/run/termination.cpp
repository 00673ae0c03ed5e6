/*
 * Ends a run by its own decision. xit writes the termination line on unit 6, closes every unit,
 * takes the exit status from the status table, reports an abort and the hints on standard error,
 * then throws RunEnd for the outer handler to return. end_stopped_run turns a RunStop into an
 * abort for unpack and card-read errors, and into xit for the rest.
 */
#include "run/termination.h"

#include <cstdio>
#include <optional>
#include <string>

#include "io/layout.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "run/end_hints.h"

namespace kestrel {
namespace {

constexpr std::string_view DASH = "--------";
constexpr std::string_view STAR = "********";

void notice(std::string_view text) {
  // Standard output is flushed first, so a listing written there comes before the notice.
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

}  // namespace

std::string name8(std::string_view name) {
  std::string s(name.substr(0, 8));
  s.resize(8, ' ');
  return s;
}

std::string termination_line(std::string_view name, int n) {
  static const Layout kTermination("('0',A8,'  END  ',A8,9A8,I8)");
  const std::string_view fill = n >= 0 ? DASH : STAR;
  const std::string NAME8 = name8(name);
  Values items{fill, std::string_view(NAME8)};
  for (int i = 0; i < 9; ++i) items.push_back(fill);
  items.push_back(n);
  return format_lines(kTermination, items).front();
}

int exit_status_of(std::string_view routine, int n) {
  if (const std::optional<End> end = end_named(routine, n)) return end_row(*end).exit_status;
  // Without a table row, n = 2 or n = -200 give 0, and n = -5 gives 134.
  return (n >= 0 || n < -100) ? 0 : 134;
}

void xit(std::string_view name, int n) {
  // The hints are worked out before the units are closed and are shown only after the abort
  // notice.
  const std::string hints = end_hints(name, n);
  units::write_line(kListingUnit, termination_line(name, n));
  const bool written = units::close_all();
  int status = exit_status_of(name, n);
  // A normal end whose listing or files were not written out is a failure.
  if (status == 0 && !written) status = kUnwritten;
  if (status != 0)
    notice("kestrel: run aborted by " + std::string(name) + " with status " +
           std::to_string(n));
  show_hints(hints);
  throw RunEnd{status};
}

void xit(End end) { xit(end_routine(end), end_status(end)); }

void end_stopped_run(const RunStop& stop) {
  switch (stop.end) {
    case End::UnpackError:
      abort_run(with_hints(stop.notice, unpack_error_hints()));
    case End::CardReadError:
      abort_run(with_hints(stop.notice, card_read_error_hints()));
    default:
      xit(stop.end);
  }
}

}  // namespace kestrel
