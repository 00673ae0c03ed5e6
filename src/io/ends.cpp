/*
 * Holds the table of every named end of a run, one EndRow per End, placed at the End's own index.
 * Compile-time checks keep the row count and order tied to the enum, so the lookups index the
 * table directly. end_named reads a termination line back into an End. stop_run and abort_run are
 * the two ways out: a RunStop for the run's end to handle, or an immediate RunEnd with status 134
 * after closing units and printing the notice.
 */
#include "io/ends.h"

#include <cstdio>
#include <iterator>

#include "io/units.h"

namespace kestrel {
namespace {

// Exit status of an aborting end, the same 134 that abort_run throws. Every row uses it except
// DeckDone and the KESTREL ends -101 to -105, which exit with 0 even though they write a negative
// status on the termination line.
constexpr int kAborted = 134;

// Shared by TooManyLevelsShaded (-4) and TooManyLevelsLines (-5), which differ only in the kind of
// plot and take the same advice.
constexpr std::string_view kTooManyLevelsHint =
    "card 1 asks for more than 28 explicit levels (FINC -29 or less): give at\n"
    "most 28, or a positive FINC for evenly spaced levels";
// One condition text covers both PACCRN bounds, BitCountAbove32 and BitCountBelow2; kBitCountHint
// is shared the same way, with {DATA} filled at the end of the run.
constexpr std::string_view kBitCount = "a bit count outside 2 to 32";
constexpr std::string_view kBitCountHint =
    "a record of {DATA} asks for a bit count outside 2 to 32: is the file whole\n"
    "and unchanged? try kestrel-rec dump {DATA}";

// One row for each End, in its order.
constexpr EndRow kEnds[] = {
    // ---- The driver ------------------------------------------------------
    {End::DeckDone, "KESTREL", 0, "the card deck ends at card 1 after at least one plot", 0, ""},
    {End::NoPlot, "KESTREL", -1, "the card deck ends at card 1 before any plot", kAborted,
     "the card deck {DECK} holds no card: is it the right file? Without a card\n"
     "file the deck is taken from \"Input_Cards\" in the working directory"},
    {End::DeckEndsAtCard2, "KESTREL", -2, "the card deck ends at card 2", kAborted,
     "the card deck {DECK} ends after card 1 (line {LINE}): every plot needs cards 1, 2\n"
     "and 3; kestrel-rec cards {DECK} shows how each card is read"},
    {End::DeckEndsAtCard3, "KESTREL", -3, "the card deck ends at card 3", kAborted,
     "the card deck {DECK} ends after card 2 (line {LINE}): card 3, the plot title, is\n"
     "missing; kestrel-rec cards {DECK} shows how each card is read"},
    {End::TooManyLevelsShaded, "KESTREL", -4, "more than 28 explicit contour levels, shaded plot",
     kAborted, kTooManyLevelsHint},
    {End::TooManyLevelsLines, "KESTREL", -5,
     "more than 28 explicit contour levels, plot of lines only", kAborted, kTooManyLevelsHint},
    {End::BadPatternCard, "KESTREL", -6,
     "a pattern card with NPATS outside 1 to 28, or a band with a fill code "
     "outside 0 to 420",
     kAborted,
     "a pattern card holds a band count outside 1 to 28 or a fill code outside\n"
     "0 to 420 (the listing names it): is the card shifted by a column? Try\n"
     "kestrel-rec cards {DECK}"},
    {End::AutomaticScaleWithExplicitLevels, "KESTREL", -100,
     "card 1 asks for an automatic scale (SCALE 0) and explicit levels "
     "(FINC < 0) at once",
     kAborted,
     "card 1 has SCALE 0 (automatic) and a negative FINC (explicit levels):\n"
     "give a SCALE, or a FINC of 0 or more"},
    {End::NoRecord, "KESTREL", -101, "no record can be read from the data file", 0,
     "no record could be read from {DATA} ({BYTES} bytes): is it a labelled record\n"
     "file? try kestrel-rec list {DATA}"},
    {End::FirstRecordNotARow, "KESTREL", -102,
     "the first record is not a single row (LY not 1, or LX below 1)", 0,
     "the first record of {DATA} is not a single row (LY is not 1, or LX is below\n"
     "1); kestrel-rec list {DATA} shows its label"},
    {End::SectionStoreFull, "KESTREL", -103,
     "the section store (18,528,000 values) has no room for a further record: "
     "(NT + 1) x LX is not below 18,528,000",
     0,
     "after {ROWS} records of {LX} values ({VALUES} values) of {DATA}, the section\n"
     "store of 18,528,000 values has no room for a further record: a record is\n"
     "read only while (records + 1) x LX is below 18,528,000, whether or not the\n"
     "file holds one more; plot fewer or shorter records"},
    {End::RecordUnlikeFirst, "KESTREL", -104,
     "a later record differs in length from the first or is not a single row", 0,
     "a record of {DATA} differs in length from the first or is not a single row;\n"
     "kestrel-rec list {DATA} shows LX and LY of every record"},
    {End::DeckEndsInShadingCards, "KESTREL", -105,
     "the card deck ends within the pattern cards or at the first "
     "shading-level card",
     0,
     "the card deck {DECK} ends at line {LINE} inside the pattern or shading-level\n"
     "cards of a shaded plot (KPLOT 2 or 3); kestrel-rec cards {DECK} shows them"},
    // ---- Contour level selection -------------------------------------------
    {End::ExplicitLevelCount, "CONLS", -1, "explicit contour levels with a count outside 1 to 28",
     kAborted, "the count of explicit levels is outside 1 to 28: check FINC on card 1"},
    {End::TooManyLevels, "CONLS", -3, "more than 256 contour levels from the interval", kAborted,
     "FINC on card 1 is too small for the range of the data (more than 256\n"
     "levels): give a larger FINC, or SCALE 0 for an automatic choice"},
    // ---- Record access -----------------------------------------------------
    {End::RecordTooLarge, "RECGET", -1, "a record larger than the record buffer", kAborted,
     "a record of {DATA} is larger than the record buffer (37,056 words);\n"
     "kestrel-rec list {DATA} shows its label"},
    {End::PackingDensityAbove32, "LBLCHK", -1,
     "a label outside the format: a packing density above 32, a negative "
     "dimension, an integer beyond 32 bits, or a data record of another "
     "length than the label implies",
     kAborted,
     "a label of {DATA} {LABEL}:\n"
     "is it a labelled record file, whole and unchanged? try kestrel-rec list {DATA}"},
    {End::BitCountAbove32, "PACCRN", -1, kBitCount, kAborted, kBitCountHint},
    {End::BitCountBelow2, "PACCRN", -2, kBitCount, kAborted, kBitCountHint},
    // ---- Command-line binding ----------------------------------------------
    {End::TooManyUnits, "JCLPNT", -1, "more than 90 units requested", kAborted,
     "the program asked for more units than the binding holds: a fault of the\n"
     "program, not of the command line"},
    {End::MoreArgumentsThanUnits, "JCLPNT", -2, "more command-line arguments than requested units",
     kAborted,
     "more than three arguments: kestrel [DATA] [CARDS | input=CARDS]\n"
     "[LISTING | output=LISTING]; see kestrel --help"},
    {End::CardFeedUnitWithUnit5, "JCLPNT", -3, "unit 97 or 98 requested together with unit 5",
     kAborted,
     "the program asked for a unit of the card feed: a fault of the program, not\n"
     "of the command line"},
    {End::RepeatedArgument, "JCLPNT", -4,
     "an argument equal to an earlier one, or naming the same file as an "
     "earlier one (device and inode; the standard output counts as the "
     "listing)",
     kAborted,
     "an argument repeats an earlier one, or names the same file under another\n"
     "name: name each file once, and never the deck or the data file as the\n"
     "listing"},
    {End::SecondCardDeck, "JCLPNT", -5,
     "a second card deck (input=, or the second place, when unit 5 is already bound)", kAborted,
     "the card deck is given twice (input= with a second argument, or input=\n"
     "twice): name it once, in the second place or as input=CARDS"},
    {End::UnitZero, "JCLPNT", -6, "a file argument for unit number 0", kAborted,
     "the program asked for unit 0: a fault of the program, not of the command\n"
     "line"},
    {End::ArgumentTooLong, "JCLPNT", -7, "an argument of 128 characters or more", kAborted,
     "a file name of 128 characters or more: use a shorter path, or a link to\n"
     "the file"},
    {End::FileTheRunWrites, "JCLPNT", -8,
     "a unit on a file the run writes itself: \"gmeta\", \"aaasput\", "
     "\"fort.44\", or, when the cards are fed from \"Input_Cards\", "
     "\"Ftn_Unit_5\", \"Input_Cards\" or \"Scratch\"",
     kAborted,
     "a file of the command line (or the standard output) is one the run\n"
     "writes itself (the message above names it): give the listing, deck and\n"
     "data other names"},
    // ---- Ends without a termination line ------------------------------------
    {End::CardReadError, "", 0,
     "a malformed number on a card, or the end of the deck at a later "
     "shading-level card or an explicit level card: a message on standard "
     "error naming the card file, the line and the columns; graphics not "
     "closed, nothing merged",
     kAborted,
     "look for a tab (one column to the card reader) or a byte outside ASCII\n"
     "such as a UTF-8 degree sign (it shifts every later column); kestrel-rec\n"
     "cards {DECK} shows every field as it is read"},
    {End::UnpackError, "", 0,
     "a record that cannot be unpacked (a bit field or a number conversion "
     "out of range): the routine's message line on the listing and on "
     "standard error; graphics not closed, nothing merged",
     kAborted,
     "a record of {DATA} could not be unpacked: is the file whole and unchanged?\n"
     "kestrel-rec dump {DATA} shows which record"},
};

// Count is the last enumerator, so its value equals the number of real ends.
constexpr std::size_t kEndCount = static_cast<std::size_t>(End::Count);
static_assert(std::size(kEnds) == kEndCount, "one row for every End");

// Row i must name the End whose value is i. Together with the size check, this makes end_row a
// plain index. A row moved, or an End added without its row at the same place, stops the build.
constexpr bool rows_in_order() {
  for (std::size_t i = 0; i < kEndCount; ++i)
    if (kEnds[i].end != static_cast<End>(i)) return false;
  return true;
}
static_assert(rows_in_order(), "the row of each End at its place");

}  // namespace

// end must be below End::Count. The cast value is used as the index unchecked, and the two
// static_asserts make every real End a valid index.
const EndRow& end_row(End end) { return kEnds[static_cast<std::size_t>(end)]; }
// Every row in End order, including the two ends without a termination line.
std::span<const EndRow> end_table() { return kEnds; }

// Each reads one field of the row; for CardReadError and UnpackError they give "" and 0.
std::string_view end_routine(End end) { return end_row(end).routine; }
int end_status(End end) { return end_row(end).status; }

// A linear search that skips rows with an empty routine, so ("", 0) finds nothing although two
// rows carry it. Each routine and status pair occurs in one row only, so the first match is the
// answer. ("PACCRN", -2) gives BitCountBelow2, ("KESTREL", 0) gives DeckDone, and ("CONLS", -2)
// gives nullopt.
std::optional<End> end_named(std::string_view routine, int status) {
  for (const EndRow& row : kEnds)
    if (!row.routine.empty() && row.routine == routine && row.status == status) return row.end;
  return std::nullopt;
}

// Never returns: the RunStop unwinds to main(), which passes it to the run's end. The notice is
// moved into the exception and defaults to empty.
void stop_run(End end, std::string notice) { throw RunStop{end, std::move(notice)}; }

void abort_run(std::string_view text) {
  // Units are closed before anything is printed, whereas stop_run leaves closing to the run's end.
  units::close_all();
  // Flushing standard output first puts what the run printed there ahead of the notice when both
  // streams share a terminal.
  std::fflush(stdout);
  // The length is given with %.*s because a string_view need not end in a NUL.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  // A throw rather than an exit, so tests can catch it; 134 matches kAborted, the status of the
  // table's aborting ends.
  throw RunEnd{134};
}

}  // namespace kestrel
