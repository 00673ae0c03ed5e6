/*
 * Reads cards from the card unit and turns every failure into an end of the run. A read error of a
 * line or a field reaches card_read_error, which stops the run with End::CardReadError and a
 * message naming file, line and columns. read_card_of and read_card_line_of also meet the deck's
 * end as the card kind asks, while note_card_columns only writes a note and the run goes on.
 */
#include "deck/card_reader.h"

#include <cstdio>
#include <string>

#include "io/layout.h"
#include "io/ends.h"
#include "io/unit_numbers.h"
#include "io/units.h"

namespace kestrel {

namespace {

// Ended by the run's end with the notice and the hints of a card read error.
[[noreturn]] void card_read_error(const std::string& message) {
  stop_run(End::CardReadError, "KESTREL: read error in the card deck: " + message);
}

}  // namespace

bool read_card_line(std::string& line) {
  const auto status = units::read_line(kCardUnit, line);
  if (status == units::Status::End) return false;
  // The +1 names the line that failed, one past the lines read so far.
  if (status == units::Status::Error)
    card_read_error(units::file_name(kCardUnit) + ", line " +
                    std::to_string(units::line_number(kCardUnit) + 1) +
                    ": cannot read the line");
  return true;
}

void refuse_card_columns(int first_column, int last_column, const std::string& field,
                         const std::string& why) {
  card_read_error(units::file_name(kCardUnit) + ", line " +
                  std::to_string(units::line_number(kCardUnit)) + ", columns " +
                  std::to_string(first_column) + "-" + std::to_string(last_column) +
                  ": cannot read '" + field + "'" + (why.empty() ? "" : " (" + why + ")"));
}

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
  // Only the Error status reaches here; card_read_error does not return, so no value is returned
  // after it.
  card_read_error(r.message);
}

namespace {

[[noreturn]] void deck_ended(const card_layouts::CardKind& kind, std::string_view what) {
  // A kind with its own end stops the run with that end and no message; only CardReadError gives
  // the message below.
  if (kind.at_deck_end != End::CardReadError) stop_run(kind.at_deck_end);
  // The line that was wanted is the one after the last line read.
  abort_run("KESTREL: read error in the card deck: " +
            units::file_name(kCardUnit) + ", line " +
            std::to_string(units::line_number(kCardUnit) + 1) +
            ": the deck ends where " + std::string(what) + " was expected");
}

}  // namespace

void read_card_of(const card_layouts::CardKind& kind, const Layout& layout, const Targets& targets,
                  std::string_view what) {
  if (read_card(layout, targets)) return;
  deck_ended(kind, what);
}

std::string read_card_line_of(const card_layouts::CardKind& kind, const Layout& layout,
                              const Targets& targets, std::string_view what) {
  std::string line;
  if (!read_card_line(line)) deck_ended(kind, what);
  // The fields are read from the line just taken; one that cannot be read ends the run naming its
  // columns.
  if (auto e = read_fields(layout, line, targets))
    refuse_card_columns(e->first_column, e->last_column, e->field, "");
  return line;
}

void note_card_columns(int first_column, int last_column, const std::string& what) {
  // Flushing standard output first keeps the note after output already written when both streams
  // share a terminal.
  std::fflush(stdout);
  std::fprintf(
      stderr, "kestrel: %s, line %ld, columns %d-%d: %s\n", units::file_name(kCardUnit).c_str(),
      static_cast<long>(units::line_number(kCardUnit)), first_column, last_column, what.c_str());
  std::fflush(stderr);
}

}  // namespace kestrel
