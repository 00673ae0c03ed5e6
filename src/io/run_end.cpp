/*
 * Ends a run by throwing RunEnd rather than exiting. xit fetches any installed hints first, writes
 * the termination line on the listing unit, closes every unit and derives the exit status from N.
 * abort_run closes the units and writes only its notice, with status 134. Hints come through a
 * single function pointer and are written on standard error last.
 */
#include "io/run_end.h"

#include <cstdio>
#include <string>

#include "io/layout.h"
#include "io/unit_numbers.h"
#include "io/units.h"

namespace kestrel {
namespace {

constexpr std::string_view DASH = "--------";
constexpr std::string_view STAR = "********";

// The caller's name cut or blank-padded to 8 characters.
std::string name8(std::string_view name) {
  std::string s(name.substr(0, 8));
  s.resize(8, ' ');
  return s;
}

EndHints installed_hints = nullptr;

void notice(std::string_view text) {
  // Standard output is flushed first, so that what the run already wrote there comes before the
  // notice when both reach the same place.
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

}  // namespace

std::string termination_line(std::string_view name, int n) {
  static const Layout kTermination("('0',A8,'  END  ',A8,9A8,I8)");
  // The fill takes the first field and nine later ones; the line is '0' + 8 + 7 + 8 + 72 + 8 = 104
  // characters.
  const std::string_view fill = n >= 0 ? DASH : STAR;
  const std::string NAME8 = name8(name);
  Values items{fill, std::string_view(NAME8)};
  for (int i = 0; i < 9; ++i) items.push_back(fill);
  items.push_back(n);
  return format_lines(kTermination, items).front();
}

void set_end_hints(EndHints hints) { installed_hints = hints; }

std::string hints_at_end(std::string_view routine, int status) {
  return installed_hints ? installed_hints(routine, status) : std::string();
}

std::string with_hints(std::string notice, const std::string& hints) {
  // The last character of the hints, their closing line break, is dropped, because abort_run's
  // notice ends the last line itself.
  if (!hints.empty()) notice += "\n" + hints.substr(0, hints.size() - 1);
  return notice;
}

void show_hints(const std::string& hints) {
  if (hints.empty()) return;
  std::fflush(stdout);
  std::fputs(hints.c_str(), stderr);
  std::fflush(stderr);
}

// For example, n = 3 gives 0, n = -5 and n = -100 give 134, and n = -101 gives 0.
int exit_status_of(int n) { return (n >= 0 || n < -100) ? 0 : 134; }

void xit(std::string_view name, int n) {
  const std::string hints = hints_at_end(name, n);
  units::write_line(kListingUnit, termination_line(name, n));
  const bool written = units::close_all();
  int status = exit_status_of(n);
  // A normal end whose listing or files were not written out is a failure.
  if (status == 0 && !written) status = kUnwritten;
  // A status of 0 turned into kUnwritten gets this notice too.
  if (status != 0)
    notice("kestrel: run aborted by " + std::string(name) + " with status " +
           std::to_string(n));
  show_hints(hints);
  throw RunEnd{status};
}

void abort_run(std::string_view text) {
  units::close_all();
  notice(text);
  throw RunEnd{134};
}

}  // namespace kestrel
