/*
 * Holds every way a run can end as a constant table, one row each. A row gives the routine and
 * status range on the termination line, the condition, the exit status and a hint template. Ended
 * rows are looked up by ending_row. The circumstance rows, such as CreatedEmpty, DataCutShort and
 * BlankTrailingCards, are only reached by walking status_table. The table is a constexpr array of
 * string_views, so rows and their text live for the whole program.
 */
#include "io/status_table.h"

#include <climits>

namespace kestrel {
namespace {

// This is the same status that exit_status_of gives for statuses -1 to -100 and that abort_run
// throws.
constexpr int kAbort = 134;

// Rows are {when, routine, hi, lo, condition, exit_status, hint}, with hi before lo. So {"PACCRN",
// -1, -2} covers statuses -2 and -1. For every Ended row, exit_status equals what exit_status_of
// gives for its statuses: 0 for status 0 and for -101 to -105, and 134 for -1 to -100. The
// circumstance rows cover INT_MIN to INT_MAX or a narrow range, and carry -1, a value no Ended row
// uses. Hint lines are split at '\n', and adjacent literals join into one hint.
constexpr StatusRow kTable[] = {
    // ---- The driver ------------------------------------------------------
    {When::Ended, "KESTREL", 0, 0,
     "the card deck ends at card 1 after at least one plot", 0, ""},
    {When::Ended, "KESTREL", -1, -1,
     "the card deck ends at card 1 before any plot", kAbort,
     "the card deck {DECK} holds no card: is it the right file? Without a card\n"
     "file the deck is taken from \"Input_Cards\" in the working directory"},
    {When::Ended, "KESTREL", -2, -2, "the card deck ends at card 2", kAbort,
     "the card deck {DECK} ends after card 1 (line {LINE}): every plot needs cards 1, 2\n"
     "and 3; kestrel-rec cards {DECK} shows how each card is read"},
    {When::Ended, "KESTREL", -3, -3, "the card deck ends at card 3", kAbort,
     "the card deck {DECK} ends after card 2 (line {LINE}): card 3, the plot title, is\n"
     "missing; kestrel-rec cards {DECK} shows how each card is read"},
    {When::Ended, "KESTREL", -4, -4,
     "more than 28 explicit contour levels, shaded plot", kAbort,
     "card 1 asks for more than 28 explicit levels (FINC -29 or less): give at\n"
     "most 28, or a positive FINC for evenly spaced levels"},
    {When::Ended, "KESTREL", -5, -5,
     "more than 28 explicit contour levels, plot of lines only", kAbort,
     "card 1 asks for more than 28 explicit levels (FINC -29 or less): give at\n"
     "most 28, or a positive FINC for evenly spaced levels"},
    {When::Ended, "KESTREL", -6, -6,
     "a pattern card with NPATS outside 1 to 28, or a band with a fill code "
     "outside 0 to 420",
     kAbort,
     "a pattern card holds a band count outside 1 to 28 or a fill code outside\n"
     "0 to 420 (the listing names it): is the card shifted by a column? Try\n"
     "kestrel-rec cards {DECK}"},
    {When::Ended, "KESTREL", -100, -100,
     "card 1 asks for an automatic scale (SCALE 0) and explicit levels "
     "(FINC < 0) at once",
     kAbort,
     "card 1 has SCALE 0 (automatic) and a negative FINC (explicit levels):\n"
     "give a SCALE, or a FINC of 0 or more"},
    {When::Ended, "KESTREL", -101, -101,
     "no record can be read from the data file", 0,
     "no record could be read from {DATA} ({BYTES} bytes): is it a labelled record\n"
     "file? try kestrel-rec list {DATA}"},
    {When::Ended, "KESTREL", -102, -102,
     "the first record is not a single row (LY not 1, or LX below 1)", 0,
     "the first record of {DATA} is not a single row (LY is not 1, or LX is below\n"
     "1); kestrel-rec list {DATA} shows its label"},
    {When::Ended, "KESTREL", -103, -103,
     "the section store (18,528,000 values) has no room for a further record: "
     "(NT + 1) x LX is not below 18,528,000",
     0,
     "after {ROWS} records of {LX} values ({VALUES} values) of {DATA}, the section\n"
     "store of 18,528,000 values has no room for a further record: a record is\n"
     "read only while (records + 1) x LX is below 18,528,000, whether or not the\n"
     "file holds one more; plot fewer or shorter records"},
    {When::Ended, "KESTREL", -104, -104,
     "a later record differs in length from the first or is not a single row",
     0,
     "a record of {DATA} differs in length from the first or is not a single row;\n"
     "kestrel-rec list {DATA} shows LX and LY of every record"},
    {When::Ended, "KESTREL", -105, -105,
     "the card deck ends within the pattern cards or at the first "
     "shading-level card",
     0,
     "the card deck {DECK} ends at line {LINE} inside the pattern or shading-level\n"
     "cards of a shaded plot (KPLOT 2 or 3); kestrel-rec cards {DECK} shows them"},
    // ---- Contour level selection -------------------------------------------
    {When::Ended, "CONLS", -1, -1,
     "explicit contour levels with a count outside 1 to 28", kAbort,
     "the count of explicit levels is outside 1 to 28: check FINC on card 1"},
    {When::Ended, "CONLS", -3, -3,
     "more than 256 contour levels from the interval", kAbort,
     "FINC on card 1 is too small for the range of the data (more than 256\n"
     "levels): give a larger FINC, or SCALE 0 for an automatic choice"},
    // ---- Record access -----------------------------------------------------
    {When::Ended, "RECGET", -1, -1, "a record larger than the record buffer",
     kAbort,
     "a record of {DATA} is larger than the record buffer (37,056 words);\n"
     "kestrel-rec list {DATA} shows its label"},
    {When::Ended, "LBLCHK", -1, -1,
     "a label outside the format: a packing density above 32, a negative "
     "dimension, an integer beyond 32 bits, or a data record of another "
     "length than the label implies",
     kAbort,
     "a label of {DATA} {LABEL}:\n"
     "is it a labelled record file, whole and unchanged? try kestrel-rec list {DATA}"},
    {When::Ended, "PACCRN", -1, -2, "a bit count outside 2 to 32", kAbort,
     "a record of {DATA} asks for a bit count outside 2 to 32: is the file whole\n"
     "and unchanged? try kestrel-rec dump {DATA}"},
    // ---- Command-line binding ----------------------------------------------
    {When::Ended, "JCLPNT", -1, -1, "more than 90 units requested", kAbort,
     "the program asked for more units than the binding holds: a fault of the\n"
     "program, not of the command line"},
    {When::Ended, "JCLPNT", -2, -2,
     "more command-line arguments than requested units", kAbort,
     "more than three arguments: kestrel [DATA] [CARDS | input=CARDS]\n"
     "[LISTING | output=LISTING]; see kestrel --help"},
    {When::Ended, "JCLPNT", -3, -3,
     "unit 97 or 98 requested together with unit 5", kAbort,
     "the program asked for a unit of the card feed: a fault of the program, not\n"
     "of the command line"},
    {When::Ended, "JCLPNT", -4, -4,
     "an argument equal to an earlier one, or naming the same file as an "
     "earlier one (device and inode; the standard output counts as the "
     "listing)",
     kAbort,
     "an argument repeats an earlier one, or names the same file under another\n"
     "name: name each file once, and never the deck or the data file as the\n"
     "listing"},
    {When::Ended, "JCLPNT", -5, -5,
     "a second card deck (input=, or the second place, when unit 5 is already bound)", kAbort,
     "the card deck is given twice (input= with a second argument, or input=\n"
     "twice): name it once, in the second place or as input=CARDS"},
    {When::Ended, "JCLPNT", -6, -6, "a file argument for unit number 0", kAbort,
     "the program asked for unit 0: a fault of the program, not of the command\n"
     "line"},
    {When::Ended, "JCLPNT", -7, -7, "an argument of 128 characters or more",
     kAbort,
     "a file name of 128 characters or more: use a shorter path, or a link to\n"
     "the file"},
    {When::Ended, "JCLPNT", -8, -8,
     "a unit on a file the run writes itself: \"gmeta\", \"aaasput\", "
     "\"fort.44\", or, when the cards are fed from \"Input_Cards\", "
     "\"Ftn_Unit_5\", \"Input_Cards\" or \"Scratch\"",
     kAbort,
     "a file of the command line (or the standard output) is one the run\n"
     "writes itself (the message above names it): give the listing, deck and\n"
     "data other names"},
    // ---- Ends without a termination line ------------------------------------
    {When::CardReadError, "", 0, 0,
     "a malformed number on a card, or the end of the deck at a later "
     "shading-level card or an explicit level card: a message on standard "
     "error naming the card file, the line and the columns; graphics not "
     "closed, nothing merged",
     kAbort,
     "look for a tab (one column to the card reader) or a byte outside ASCII\n"
     "such as a UTF-8 degree sign (it shifts every later column); kestrel-rec\n"
     "cards {DECK} shows every field as it is read"},
    {When::UnpackError, "", 0, 0,
     "a record that cannot be unpacked (a bit field or a number conversion "
     "out of range): the routine's message line on the listing and on "
     "standard error; graphics not closed, nothing merged",
     kAbort,
     "a record of {DATA} could not be unpacked: is the file whole and unchanged?\n"
     "kestrel-rec dump {DATA} shows which record"},
    // ---- Circumstances told at any end ---------------------------------------
    {When::CreatedEmpty, "", INT_MAX, INT_MIN,
     "a file named on the command line did not exist and was created empty", -1,
     "{FILE} did not exist and was created empty: is its name spelt right?"},
    {When::DataCutShort, "", INT_MAX, INT_MIN,
     "the data file ends inside a record", -1,
     "{DATA} ends inside its labelled record {NEXT}: only the {RECORDS} whole records\n"
     "before it could be read, the file ends early (was it copied whole?)"},
    {When::BlankTrailingCards, "KESTREL", -2, -3,
     "the card deck ends at card 2 or 3 on blank lines", -1,
     "the deck ends in blank lines (from line {LINE}): a blank line after the last\n"
     "plot is read as card 1 of one more plot; remove the blank lines at the end"},
};

}  // namespace

// The span covers the whole array in its written order, so a check against the manual page sees
// each row.
std::span<const StatusRow> status_table() { return kTable; }

// Only Ended rows are considered, so KESTREL with -2 finds "the card deck ends at card 2" and
// never the BlankTrailingCards row of the same range. The returned pointer is into the static
// table and never dangles.
const StatusRow* ending_row(std::string_view routine, int status) {
  // The first matching row in table order wins. For example, ("PACCRN", -2) satisfies -2 <= -1 and
  // -2 >= -2, and ("KESTREL", -103) gives the row with exit status 0.
  for (const StatusRow& row : kTable)
    if (row.when == When::Ended && row.routine == routine && status <= row.hi &&
        status >= row.lo)
      return &row;
  // This is reached, for example, by ("KESTREL", 1) or ("KESTREL", -106): no Ended row covers
  // them.
  return nullptr;
}

}  // namespace kestrel
