// Every way a run ends, one row each: the routine and status on the
// termination line, the condition, the exit status, and the hint a person is
// given on standard error. The table of exit statuses in the manual page
// kestrel(1) is checked against it.
#pragma once

#include <span>
#include <string_view>

namespace kestrel {

// When a row applies. `Ended`: the run ended through xit or pxit with the
// row's routine and a status from `lo` to `hi`. `CardReadError`: a card
// could not be read (no termination line). The others are circumstances
// noticed at any end of the run whose routine and status match the row
// (an empty routine matches every routine).
enum class When {
  Ended,
  CardReadError,
  UnpackError,  // a record that cannot be unpacked (no termination line)
  CreatedEmpty,        // a file named on the command line was created empty
  DataCutShort,        // the data file ends inside a record
  BlankTrailingCards,  // the deck ended at card 2 or 3 on blank lines
};

struct StatusRow {
  When when;
  std::string_view routine;
  int hi, lo;  // statuses from lo to hi
  std::string_view condition;
  int exit_status;
  // Placeholders filled at the end of the run: {DATA} the data file, {BYTES}
  // its size, {DECK} the card deck, {LINE} the last card line read, {FILE} a
  // file of the command line, {RECORDS} the whole records of the data file,
  // {NEXT} the record it ends in, {LABEL} what was wrong with a label the
  // reader refused, {ROWS} and {LX} the records in the section store and
  // their length when it was full, {VALUES} the values they hold. A line
  // break starts a new hint line.
  std::string_view hint;
};

std::span<const StatusRow> status_table();

// The row of a run that ended with `routine` and `status`; nullptr when the
// table has none.
const StatusRow* ending_row(std::string_view routine, int status);

}  // namespace kestrel
