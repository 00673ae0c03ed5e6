// kestrel: the plot driver. Start-up once, then one plot per card group
// until the deck ends; every way out of the run is a RunEnd.
#include <xmmintrin.h>

#include <cstdio>
#include <exception>

#include "driver/active_run.h"
#include "driver/axes.h"
#include "driver/cards_card1.h"
#include "driver/cards_titles.h"
#include "driver/command_line_help.h"
#include "driver/field.h"
#include "driver/field_label.h"
#include "driver/frame.h"
#include "driver/plot.h"
#include "driver/plot_kind.h"
#include "driver/plot_notes.h"
#include "driver/run.h"
#include "driver/runwide_settings.h"
#include "io/layout.h"
#include "io/run_end.h"
#include "io/standard_streams.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "output/library_stop_guard.h"
#include "output/library_unit6.h"
#include "output/pstart.h"
#include "output/pxit.h"
#include "output/run_hold.h"
#include "records/host.h"
#include "records/jclpnt.h"
#include "records/run_end_hints.h"

namespace kestrel {
namespace {

// Subnormal inputs and results are taken as zero (MXCSR DAZ and FTZ): the
// unpacking of packed records relies on it.
void set_floating_point_mode() {
  constexpr unsigned kFlushToZero = 0x8000;
  constexpr unsigned kDenormalsAreZero = 0x0040;
  _mm_setcsr(_mm_getcsr() | kFlushToZero | kDenormalsAreZero);
}

// The data file on unit 11, the card deck on 5, the listing on 6.
void bind_units(Run& run, int argc, char** argv) {
  int NF = 3;
  jclpnt(run.jclpnta, run.jclpntd, run.jclpntp, run.jclpntr, NF,
         {kDataUnit, kCardUnit, kListingUnit}, argc, argv);
}

void start_run(Run& run, int argc, char** argv) {
  fill_closed_standard_streams();
  // Before the card feed and "gmeta": both are shared in the directory.
  hold_working_directory();
  arm_library_stop_guard();
  set_floating_point_mode();
  check_host();
  note_command_line_files(argc, argv);
  bind_units(run, argc, argv);
  share_unit6_with_library();
  units::rewind(kDataUnit);
  pstart();
  runwide_settings();
}

[[noreturn]] void end_of_deck(int nplot) {
  pxit("KESTREL", nplot == 0 ? -1 : 0);
}

void begin_plot(int nplot) {
  static const Layout kBeginPlot("('     BEGIN PLOT NUMBER',I5)");
  write(kListingUnit, kBeginPlot, {nplot});
}

[[noreturn]] void plot_loop(Run& run) {
  Card1& c1 = run.c1;
  Card2& c2 = run.c2;
  Card3& c3 = run.c3;
  int nplot = 0;
  for (;;) {
    if (!read_card1(c1, run.pppp, run.arbi)) end_of_deck(nplot);
    begin_plot(++nplot);
    read_card2(c2);
    read_card3(c3);
    const bool automatic = c1.scale == 0;
    const Section s = prepare_field(c1, run.blanck, run.icom, run.last_label);
    if (automatic) say_note(scale_note(nplot, c1.scale));
    const int aspflg = setup_axes(c1, c2, c3, run.pppp, s, run.log_axes);
    const float pt33 = take_pt33(s);
    draw_plot_kind(run, s, aspflg);
    note_contour_lines(nplot, s, c1, automatic, run.arbi.nreq > 0, run.level_extremes.cmin,
                       run.level_extremes.cmax);
    finish_frame(c1, run.pppp, run.level_extremes, run.last_label, pt33);
  }
}

// Every unit written out and closed, at every end of the process.
int finish(int status) {
  disarm_library_stop_guard();
  try {
    if (!units::close_all() && status == 0) status = kUnwritten;
  } catch (...) {
  }
  return status;
}

int fail(const char* what) {
  std::fflush(stdout);
  std::fprintf(stderr, "kestrel: run aborted: %s\n", what);
  return finish(134);
}

}  // namespace
}  // namespace kestrel

int main(int argc, char** argv) {
  kestrel::fail_writes_instead_of_signals();
  // Before the command line binds any file: asking for help touches none.
  if (kestrel::answer_help_or_version(argc, argv, "kestrel", kestrel::kKestrelUsage))
    return kestrel::standard_output_status("kestrel", 0, kestrel::kUnwritten);
  try {
    kestrel::Run run;
    const kestrel::ActiveRun active(run);
    kestrel::start_run(run, argc, argv);
    kestrel::plot_loop(run);
  } catch (const kestrel::RunEnd& end) {
    return kestrel::finish(end.exit_status);
  } catch (const std::exception& e) {
    return kestrel::fail(e.what());
  } catch (...) {
    return kestrel::fail("unexpected failure");
  }
}
