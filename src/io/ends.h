// The ways out of a run open to every layer: the exception that carries the
// exit status to main(), the named ends a routine asks for, and the abort
// of a run whose environment failed. The run's end itself (the termination
// line, the hints, the merge) is done in src/run/.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrel {

// Thrown to end the run; main() closes every unit and exits with
// `exit_status`. Throwing (instead of exiting on the spot) lets tests call
// the fatal paths inside the test process.
struct RunEnd {
  int exit_status;
};

// The exit status of a run that would have ended normally but could not
// write out a unit (reported on standard error, naming the file), and of a
// failed merge.
constexpr int kUnwritten = 255;

// Every end of a run the program decides itself, by name. Each is written
// on the termination line as a routine and a status; the table of ends
// (`end_row`) tells what each means, how the process exits and what a
// person is told.
enum class End {
  // The driver, KESTREL.
  DeckDone,                          //    0: the deck ends at card 1 after a plot
  NoPlot,                            //   -1: the deck ends at card 1 before any plot
  DeckEndsAtCard2,                   //   -2
  DeckEndsAtCard3,                   //   -3
  TooManyLevelsShaded,               //   -4: more than 28 explicit levels
  TooManyLevelsLines,                //   -5
  BadPatternCard,                    //   -6: NPATS or a fill code out of range
  AutomaticScaleWithExplicitLevels,  // -100
  NoRecord,                          // -101
  FirstRecordNotARow,                // -102
  SectionStoreFull,                  // -103
  RecordUnlikeFirst,                 // -104
  DeckEndsInShadingCards,            // -105
  // Level selection, CONLS.
  ExplicitLevelCount,  // -1
  TooManyLevels,       // -3
  // Record access: RECGET, LBLCHK, PACCRN.
  RecordTooLarge,         // RECGET -1
  PackingDensityAbove32,  // LBLCHK -1
  BitCountAbove32,        // PACCRN -1
  BitCountBelow2,         // PACCRN -2
  // The command-line binding, JCLPNT.
  TooManyUnits,            // -1
  MoreArgumentsThanUnits,  // -2
  CardFeedUnitWithUnit5,   // -3
  RepeatedArgument,        // -4
  SecondCardDeck,          // -5
  UnitZero,                // -6
  ArgumentTooLong,         // -7
  FileTheRunWrites,        // -8
  // Ends without a termination line (exit status 134).
  CardReadError,  // a card that cannot be read
  UnpackError,    // a record that cannot be unpacked
  Count           // not an end: the number of ends
};

// One end: the routine and status of its termination line ("" and 0 for
// the ends without one), the condition as the manual page kestrel(1) gives
// it (its table of exit statuses is checked against this one), the exit
// status, and the hint a person is given on standard error. Placeholders
// in a hint are filled at the end of the run: {DATA} the data file,
// {BYTES} its size, {DECK} the card deck, {LINE} the last card line read,
// {LABEL} what was wrong with a label the reader refused, {ROWS} and {LX}
// the records in the section store and their length when it was full,
// {VALUES} the values they hold. A line break starts a new hint line.
struct EndRow {
  End end;
  std::string_view routine;
  int status;
  std::string_view condition;
  int exit_status;
  std::string_view hint;
};

// The row of `end`, and every row in the order of `End`.
const EndRow& end_row(End end);
std::span<const EndRow> end_table();

std::string_view end_routine(End end);
int end_status(End end);

// The named end a routine and status stand for (the termination line read
// back); none when no end has them.
std::optional<End> end_named(std::string_view routine, int status);

// Thrown by a routine below the run's end to end the run as `end`, with the
// routine's own lines already on the listing; `notice` is the message of
// an end without a termination line. main() hands it to the run's end
// (src/run/termination.h), which writes the termination line and the hints and
// exits as the table of ends says. Nothing is written between the throw and
// the run's end.
struct RunStop {
  End end;
  std::string notice;
};
[[noreturn]] void stop_run(End end, std::string notice = {});

// Abort the run at once with exit status 134 and `notice` on standard error,
// without the termination line (a file that cannot be opened, a workstation
// that cannot be started, a host this build cannot read records on).
[[noreturn]] void abort_run(std::string_view notice);

}  // namespace kestrel
