// kestrel: the plot driver. Start-up once, then one plot per card group
// until the deck ends; every way out of the run ends in finish_run.
#include "deck/plot_cards.h"
#include "driver/active_run.h"
#include "driver/axes.h"
#include "run/help_and_version.h"
#include "driver/field.h"
#include "driver/frame.h"
#include "driver/plot.h"
#include "driver/plot_kinds.h"
#include "driver/plot_notes.h"
#include "driver/run.h"
#include "driver/runwide_settings.h"
#include "io/layout.h"
#include "io/ends.h"
#include "io/standard_streams.h"
#include "io/unit_numbers.h"
#include "run/termination.h"
#include "run/run_start.h"

namespace kestrel {
namespace {

[[noreturn]] void end_of_deck(int nplot) {
  pxit(nplot == 0 ? End::NoPlot : End::DeckDone);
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
    heavy_lines_when_asked(c1);
    begin_plot(++nplot);
    say_note(card1_note(nplot, c1, run.arbi.nreq > 0));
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
    try {
      kestrel::start_run(run.binding, argc, argv);
      kestrel::runwide_settings();
      kestrel::plot_loop(run);
    } catch (const kestrel::RunStop& stop) {
      // Ended while the run's state stands, as where it was asked for.
      kestrel::end_stopped_plot(stop);
    }
  } catch (...) {
    return kestrel::finish_run();
  }
}
