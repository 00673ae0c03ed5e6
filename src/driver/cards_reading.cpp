/*
 * Reads the next card of the card unit by a layout and turns each outcome into a result or an end
 * of the run. read_card reports the end of the deck as false; the two wrappers decide what that
 * end means: a pxit with the caller's status, or an abort naming the card that was expected.
 */
#include "driver/cards_reading.h"

#include <string>

#include "io/layout.h"
#include "io/run_end.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "output/pxit.h"
#include "records/run_end_hints.h"

namespace kestrel {

bool read_card(const Layout& layout, const Targets& targets) {
  const ReadOutcome r = read(kCardUnit, layout, targets);
  switch (r.status) {
    case ReadOutcome::Status::Ok:
      return true;
    case ReadOutcome::Status::End:
      return false;
    case ReadOutcome::Status::Error:
      break;
  }
  // Only a read error reaches here; its message goes out with the card-read hints.
  abort_run(with_hints("KESTREL: read error in the card deck: " + r.message,
                       card_read_error_hints()));
}

void read_card_or_end(const Layout& layout, const Targets& targets,
                      int end_status) {
  if (!read_card(layout, targets)) pxit("KESTREL", end_status);
}

void read_required_card(const Layout& layout, const Targets& targets,
                        std::string_view what) {
  if (read_card(layout, targets)) return;
  // The line that was wanted is the one after the last line read.
  abort_run("KESTREL: read error in the card deck: " +
            units::file_name(kCardUnit) + ", line " +
            std::to_string(units::line_number(kCardUnit) + 1) +
            ": the deck ends where " + std::string(what) + " was expected");
}

}  // namespace kestrel
