// Hints on standard error at the end of whole runs: each condition on the
// data or deck that provokes it, with the listing's termination line and the
// exit status as they are without hints, and no hint on the listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "io/ends.h"
#include "run/termination.h"
#include "records/record_writer.h"
#include "support/card_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::card;
using testing::slurp;
using testing::spit;

const fs::path kProgram = fs::path(KESTREL_BINARY_DIR) / "kestrel";

// Rows of five values; `lx_of_last` other than 5 makes the last row uneven.
void write_rows(const std::string& path, int rows, int lx_of_last = 5) {
  std::vector<NumericRecord> records;
  for (int j = 1; j <= rows; ++j) {
    // Only the last row takes `lx_of_last`: write_rows("data", 4, 3) gives three rows of five
    // values and a fourth of three, which the "uneven rows" case expects to end with -104.
    const int lx = j == rows ? lx_of_last : 5;
    RecordLabel label{.kind = "GRID", .step = j, .name = "TEMP", .level = 0,
                      .lx = lx, .ly = 1, .npack = 1};
    std::vector<double> row;
    // Values cycle below 7 and differ by row: row 3 holds 0, 3, 6, 2, 5.
    for (int i = 0; i < lx; ++i) row.push_back((i * j) % 7);
    records.emplace_back(label, row);
  }
  write_record_file(path, records);
}

// Six even rows; most cases use this data and provoke their end through the deck or the arguments
// instead.
void good_data() { write_rows("data", 6); }
void two_row_record() {
  // One record of four values as LX 2 by LY 2, a grid of two rows; the case expects -102 because
  // the first record is not a single row.
  RecordLabel label{.kind = "GRID", .name = "TEMP", .lx = 2, .ly = 2, .npack = 1};
  write_record_file("data", {{label, {1, 2, 3, 4}}});
}
void oversized_record() {
  // A single row of 40,000 values, which the "record too large" case expects RECGET to refuse with
  // -1.
  RecordLabel label{.kind = "GRID", .name = "TEMP", .lx = 40000, .ly = 1, .npack = 1};
  write_record_file("data", {{label, std::vector<double>(40000, 1.0)}});
}
void dense_label() {  // NPACK 33 in the label
  write_rows("data", 2);
  std::string bytes = slurp("data");
  // Patches the single byte at offset 67 of the file, leaving the rest as write_rows wrote it.
  bytes[4 + 63] = 33;
  spit("data", bytes);
}
// One record of five values whose label says `npack` over a data record
// written at density `written`; `npack_high` goes into the high half of
// the NPACK word.
void lying_record(int npack, int written, unsigned char npack_high = 0, int lx = 5) {
  RecordLabel label{.kind = "GRID", .name = "TEMP", .lx = lx, .ly = 1, .npack = npack};
  // The data record always holds five values at density `written`, whatever LX and NPACK the label
  // claims: lying_record(0, 1) puts a label of NPACK 0 over density-1 values, which the case
  // expects to be reported as 40 bytes where 20 were implied.
  RecordLabel shape = label;
  shape.lx = 5;
  shape.npack = written;
  std::FILE* f = std::fopen("data", "wb");
  Bytes head = label_body(label);
  head[58] = npack_high;  // 2^40 for 1
  write_frame(f, head);
  write_frame(f, data_body(shape, std::vector<double>{1, 2, 3, 4, 5}));
  std::fclose(f);
}
// NT rows of LX values at density 32 (2-bit codes: rows of 37,056 values
// fit the record buffer many times over).
void wide_rows(int nt, int lx) {
  // Every record carries the same label; the values 0 to 3 repeat along the row. With 499 records
  // of 37,056 values, the next record would make (499 + 1) x 37,056 = 18,528,000, not below the
  // limit, so the case expects -103.
  RecordLabel label{.kind = "GRID", .name = "TEMP", .lx = lx, .ly = 1, .npack = 32};
  std::vector<double> v(static_cast<std::size_t>(lx));
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<double>(k % 4);
  std::FILE* f = std::fopen("data", "wb");
  for (int j = 0; j < nt; ++j) write_record(f, label, v);
  std::fclose(f);
}
void cut_data() {
  write_rows("data", 6);
  const std::string whole = slurp("data");
  // Dropping the last 12 bytes leaves the sixth record incomplete; the case expects a normal end
  // with a hint that only five whole records were read.
  spit("data", whole.substr(0, whole.size() - 12));
}

const std::string kCard1 = card({{1, "AUTO"}, {76, "0"}});
const std::string kCard2 = card({{1, "RECORD"}, {41, "POINT"}});
// The three-card deck of the "normal end" case; other cases drop cards, add a blank line or alter
// card 1 to provoke each end.
const std::vector<std::string> kPlot = {kCard1, kCard2, "TITLE"};

// `a` is taken by value, so neither argument is changed; the result is `a` followed by `b`.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One whole run: how to build the data file, the deck's lines, the program's arguments, and what
// the run must end with.
struct Case {
  const char* what;
  std::function<void()> data;
  std::vector<std::string> deck;
  std::vector<std::string> args;
  const char* routine;  // of the termination line; nullptr: none
  // The status printed on the termination line for `routine`, not the process's exit status.
  int status;
  // In the table, the ends at -100 and above other than 0 exit with 134, while those from -101
  // down to -105 exit with 0 despite the negative status.
  int exit_status;
  // Substrings that must each appear on standard error; an empty list means standard error holds
  // no "hint" at all.
  std::vector<std::string> hints;
};

// Data file, card deck and listing in that order; the cases about arguments replace this list.
const std::vector<std::string> kArgs = {"data", "cards", "listing"};

std::vector<Case> cases() {
  return {
      {"normal end", good_data, kPlot, kArgs, "KESTREL", 0, 0, {}},
      {"empty deck",
       good_data,
       {},
       kArgs,
       "KESTREL",
       -1,
       134,
       {"hint: the card deck cards holds no card"}},
      {"deck ends at card 2",
       good_data,
       {kCard1},
       kArgs,
       "KESTREL",
       -2,
       134,
       {"hint: the card deck cards ends after card 1 (line 1)"}},
      {"blank trailing line",
       good_data,
       plus(kPlot, {""}),
       kArgs,
       "KESTREL",
       -2,
       134,
       {"hint: the deck ends in blank lines (from line 4)"}},
      {"deck ends at card 3",
       good_data,
       {kCard1, kCard2},
       kArgs,
       "KESTREL",
       -3,
       134,
       {"card 3, the plot title, is"}},
      {"too many levels",
       good_data,
       {card({{11, "1."}, {41, "-30."}, {76, "0"}}), kCard2, "T"},
       kArgs,
       "KESTREL",
       -5,
       134,
       {"more than 28 explicit levels"}},
      {"too many levels, shaded",
       good_data,
       {card({{11, "1."}, {41, "-30."}, {76, "2"}}), kCard2, "T", card({{11, "1"}, {12, "   1"}}),
        ""},
       kArgs,
       "KESTREL",
       -4,
       134,
       {"more than 28 explicit levels"}},
      {"bad band count",
       good_data,
       {card({{11, "1."}, {41, "1."}, {76, "2"}}), kCard2, "T", card({{11, "1"}, {12, "  30"}})},
       kArgs,
       "KESTREL",
       -6,
       134,
       {"is the card shifted by a column?"}},
      {"SCALE 0 and FINC < 0",
       good_data,
       {card({{41, "-3."}}), kCard2, "T"},
       kArgs,
       "KESTREL",
       -100,
       134,
       {"card 1 has SCALE 0 (automatic) and a negative FINC"}},
      {"not a record file",
       [] { spit("data", "not a record file\n"); },
       kPlot,
       kArgs,
       "KESTREL",
       -101,
       0,
       {"hint: no record could be read from data (18 bytes)", "kestrel-rec list data"}},
      {"misspelt data file",
       [] {},
       kPlot,
       {"dtaa", "cards", "listing"},
       "KESTREL",
       -101,
       0,
       {"no record could be read from dtaa (0 bytes)",
        "hint: dtaa did not exist and was created empty"}},
      {"first record of two rows",
       two_row_record,
       kPlot,
       kArgs,
       "KESTREL",
       -102,
       0,
       {"the first record of data is not a single row"}},
      {"interval too small",
       good_data,
       {card({{11, "1."}, {21, "0."}, {31, "6."}, {41, ".001"}, {76, "0"}}), kCard2, "T"},
       kArgs,
       "CONLS",
       -3,
       134,
       {"FINC on card 1 is too small"}},
      {"record too large",
       oversized_record,
       kPlot,
       kArgs,
       "RECGET",
       -1,
       134,
       {"larger than the record buffer"}},
      {"packing density 33",
       dense_label,
       kPlot,
       kArgs,
       "LBLCHK",
       -1,
       134,
       {"a label of data has a packing density above 32"}},
      {"NPACK 2^40 over values of density 0",
       [] { lying_record(0, 0, 1); },
       kPlot,
       kArgs,
       "LBLCHK",
       -1,
       134,
       {"a label of data has NPACK 1099511627776, outside the 32-bit range"}},
      {"NPACK 0 over values of density 1",
       [] { lying_record(0, 1); },
       kPlot,
       kArgs,
       "LBLCHK",
       -1,
       134,
       {"a label of data is followed by a data record of 40 bytes where the label implies 20"}},
      {"LX -1",
       [] { lying_record(1, 1, 0, -1); },
       kPlot,
       kArgs,
       "LBLCHK",
       -1,
       134,
       {"a label of data has a negative dimension (LX -1)"}},
      {"store full after 499 records of 37,056",
       [] { wide_rows(499, 37056); },
       kPlot,
       kArgs,
       "KESTREL",
       -103,
       0,
       {"after 499 records of 37,056 values (18,490,944 values) of data, the section",
        "read only while (records + 1) x LX is below 18,528,000"}},
      {"uneven rows",
       [] { write_rows("data", 4, 3); },
       kPlot,
       kArgs,
       "KESTREL",
       -104,
       0,
       {"differs in length from the first"}},
      {"data cut short",
       cut_data,
       kPlot,
       kArgs,
       "KESTREL",
       0,
       0,
       {"hint: data ends inside its labelled record 6: only the 5 whole records"}},
      {"deck ends in the pattern cards",
       good_data,
       {card({{11, "1."}, {41, "1."}, {76, "2"}}), kCard2, "T"},
       kArgs,
       "KESTREL",
       -105,
       0,
       {"ends at line 3 inside the pattern or shading-level"}},
      {"tab in a number",
       good_data,
       {card({{11, "1.\t"}}), kCard2, "T"},
       kArgs,
       nullptr,
       0,
       134,
       {"hint: look for a tab"}},
      {"four arguments",
       good_data,
       kPlot,
       {"data", "cards", "listing", "more"},
       "JCLPNT",
       -2,
       134,
       {"more than three arguments"}},
      {"card deck twice",
       good_data,
       kPlot,
       {"input=cards", "data"},
       "JCLPNT",
       -5,
       134,
       {"the card deck is given twice"}},
      {"long file name",
       good_data,
       kPlot,
       {std::string(130, 'd')},
       "JCLPNT",
       -7,
       134,
       {"a file name of 128 characters or more"}},
      {"repeated argument",
       good_data,
       kPlot,
       {"data", "data"},
       "JCLPNT",
       -4,
       134,
       {"an argument repeats an earlier one"}},
  };
}

TEST(Hints, EachEndOfARunIsExplainedOnStandardErrorOnly) {
  if (!fs::exists(kProgram)) GTEST_SKIP() << "no program at " << kProgram;
  // cases() builds fresh std::function and vector values on each call; the loop runs each case in
  // turn.
  for (const Case& k : cases()) {
    SCOPED_TRACE(k.what);
    // Each case gets its own TempDir, so the files of one case are not those of the case before.
    testing::TempDir dir;
    k.data();
    std::string deck;
    // Each entry becomes one line; an empty deck writes an empty "cards" file, and a "" entry a
    // blank line.
    for (const auto& c : k.deck) deck += c + "\n";
    spit("cards", deck);
    const auto r = testing::run_program(kProgram, "kestrel", k.args);
    EXPECT_EQ(r.status, k.exit_status) << r.err;
    // The termination line and the no-hint check look at the listing file and standard output
    // together, so either place may carry the termination line.
    const std::string listing = slurp("listing") + r.out;
    // A null routine (the tab case) means no termination line is checked, only the exit status and
    // the hint.
    if (k.routine) {
      EXPECT_NE(listing.find(termination_line(k.routine, k.status) + "\n"), std::string::npos)
          << listing;
    }
    // Hints belong to standard error only; neither the listing nor standard output may contain the
    // word.
    EXPECT_EQ(listing.find("hint"), std::string::npos) << listing;
    for (const std::string& h : k.hints) EXPECT_NE(r.err.find(h), std::string::npos) << r.err;
    // Blank lines at the end take the place of the plain -2 hint.
    if (std::string_view(k.what) == "blank trailing line") {
      EXPECT_EQ(r.err.find("every plot needs"), std::string::npos) << r.err;
    }
    // For cases with no hints, any "hint" on standard error is a failure, including for a normal
    // end.
    if (k.hints.empty()) {
      EXPECT_EQ(r.err.find("hint"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace kestrel
