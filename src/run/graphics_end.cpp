// pxit: the end of every graphics run.
#include <string>

#include "graphics/ncarg.h"
#include "io/layout.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "output/page_crop.h"
#include "output/putmeta.h"
#include "run/end_hints.h"
#include "run/termination.h"
#include "run/workstation.h"

namespace kestrel {
namespace {

// The plot kind the page of the failure notice is cut as: one of its own.
constexpr int kNoticeFrame = -1000;

// "** XIT (      -4) CALLED FROM  KESTREL ": 39 characters.
std::string notice_text(const std::string& NAME8, int n) {
  static const Layout kNameCell("(A8)");
  static const Layout kStatusCell("(I8)");
  const std::string CERR[2] = {format_buffer(kNameCell, 8, {NAME8}),
                               format_buffer(kStatusCell, 8, {n})};
  return "** XIT (" + CERR[1] + ") CALLED FROM" + "  " + CERR[0];
}

// The failure notice over whatever the current picture holds, near its top
// edge, and the flag record on unit 44.
void mark_picture(const std::string& NAME8, int n) {
  static const Layout kFlag("(A2)");
  ncarg::set(0.f, 1.f, 0.f, 1.f, 0.f, 1.f, 0.f, 1.f, 1);
  ncarg::setusv("LW", 2000);
  const std::string AMESG = notice_text(NAME8, n);
  ncarg::pwritx(0.5f, 0.97f, AMESG, 30, 0, 0);
  write(kFlagUnit, kFlag, {std::string_view("NO")});
  note_frame(kNoticeFrame, ncarg::drawn_extent());
  ncarg::frame();
}

}  // namespace

void pxit(std::string_view name, int n) {
  const std::string NAME8 = name8(name);
  // Gathered while the units still stand where the run left them.
  const std::string hints = end_hints(name, n);
  if (n < 0) mark_picture(NAME8, n);
  // Closing GKS writes out and closes "gmeta" before the merge reads it.
  ncarg::clsgks();
  units::write_line(kListingUnit, termination_line(NAME8, n));
  // Nothing more goes through the units: write them out before the merge,
  // whose failure ends the run at once. A run whose listing or files were
  // not written out merges nothing.
  const bool written = units::close_all();
  if (exit_status_of(name, n) != 0)
    abort_run(with_hints("kestrel: run aborted by " + std::string(name) +
                             " with status " + std::to_string(n),
                         hints));
  show_hints(hints);
  if (!written) throw RunEnd{kUnwritten};
  putmeta(workstation_kind());
  throw RunEnd{0};
}

void pxit(End end) { pxit(end_routine(end), end_status(end)); }

void end_stopped_plot(const RunStop& stop) {
  const std::string_view routine = end_routine(stop.end);
  if (routine == "KESTREL" || routine == "CONLS") pxit(stop.end);
  end_stopped_run(stop);
}

}  // namespace kestrel
