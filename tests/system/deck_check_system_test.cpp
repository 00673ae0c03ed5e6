// kestrel-rec cards as a user runs it: every shipped example deck is clean,
// the exit status tells warnings from a deck a run would end on, and what
// the checker warns of in a deck that says what its writer did not mean, a
// run of the deck notes on standard error, its listing and status unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/record_writer.h"
#include "support/card_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
// The checker binary under test; each test below skips itself when this path is absent, so an
// unbuilt tree reports skips, not failures.
const fs::path kTool = fs::path(KESTREL_BINARY_DIR) / "kestrel-rec";

// Every `.cards` file under the examples tree is checked, except those whose path contains
// "/out/". Each must exit 0, print no "warning:" and print "no warning".
TEST(DeckCheckTool, EveryExampleDeckIsClean) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "no tool at " << kTool;
  int decks = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(KESTREL_SOURCE_DIR) / "examples")) {
    if (e.path().extension() != ".cards" || e.path().string().find("/out/") != std::string::npos)
      continue;
    ++decks;
    const auto r = testing::run_program(kTool, "kestrel-rec", {"cards", e.path().string()});
    EXPECT_EQ(r.status, 0) << e.path() << "\n" << r.out << r.err;
    EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no warning"), std::string::npos) << r.out;
  }
  // Guards against a pass with nothing checked, for example when the examples tree holds no decks.
  EXPECT_GT(decks, 0);
}

// The checker's status has three outcomes: 0 for clean, 1 when it only warns, and 2 when it
// refuses. Here a tab-written card warns, while a blank line or a missing file is refused.
TEST(DeckCheckTool, ExitStatusTellsWarningsFromRefusal) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "no tool at " << kTool;
  testing::TempDir dir;
  // One well-formed plot that each deck below starts with, so that only the appended text differs
  // between them.
  const std::string plot = "WAVE           1.000                         10.000\nX\nTITLE\n";
  testing::spit("tab.cards", plot + "WAVE\t1.000\nX\nTITLE\n");
  testing::spit("blank.cards", plot + "\n");
  const struct {
    const char* deck;
    int status;
  } cases[] = {{"tab.cards", 1}, {"blank.cards", 2}, {"missing.cards", 2}};
  for (const auto& c : cases) {
    const auto r = testing::run_program(kTool, "kestrel-rec", {"cards", c.deck});
    EXPECT_EQ(r.status, c.status) << c.deck << "\n" << r.out << r.err;
  }
  // Checking a deck that does not exist must not create it as a side effect.
  EXPECT_FALSE(fs::exists("missing.cards"));
}

const fs::path kProgram = fs::path(KESTREL_BINARY_DIR) / "kestrel";

// 8 records of 10 points from base - spread to base + spread.
void write_data(const std::string& path, double base, double spread) {
  // Each value is base + spread * ((i + j) % 5 - 2) / 2, so values span base - spread to base +
  // spread. For example, base 5 and spread 2 give 3 to 7, the range the second case's messages
  // quote.
  std::vector<NumericRecord> records;
  for (int j = 1; j <= 8; ++j) {
    RecordLabel label{
        .kind = "GRID", .step = j, .name = "FLD", .level = 0, .lx = 10, .ly = 1, .npack = 1};
    std::vector<double> row;
    for (int i = 0; i < 10; ++i) row.push_back(base + spread * ((i + j) % 5 - 2) / 2.0);
    records.emplace_back(label, row);
  }
  write_record_file(path, records);
}

// Fields sit at fixed columns: the name at 1, SCALE 1.0 at 11, FLO, FHI and FINC at 21, 31 and 41,
// KPLOT at 76, and trailing zeros from 77. KPLOT defaults to "0".
std::string card1(const std::string& flo, const std::string& fhi, const std::string& finc,
                  const std::string& kplot = "0") {
  return testing::card({{1, "FLD"},
                        {11, "       1.0"},
                        {21, flo},
                        {31, fhi},
                        {41, finc},
                        {76, kplot},
                        {77, " 0 0"}});
}

const std::string kAxes = testing::card({{3, "X"}, {41, "Y"}});
// A pattern card naming three shading codes, used with KPLOT 2 plots followed by a shading-limits
// card.
const std::string kPattern = testing::card({{11, "1"}, {12, "   3"}, {16, "  124  121  118"}});

// An empty warning means the checker must exit 0 with no "warning:". An empty note means the run
// writes nothing at all to standard error.
struct Meant {
  const char* what;
  double base, spread;
  std::vector<std::string> deck;
  std::string warning;  // in the checker's listing ("" none)
  std::string note;     // on the run's standard error ("" nothing)
};

TEST(DeckCheckTool, WhatTheCheckerWarnsOfTheRunNotes) {
  if (!fs::exists(kTool) || !fs::exists(kProgram)) GTEST_SKIP() << "no programs";
  // The last case keeps a bare "0" limit without a decimal point and still expects neither a
  // warning nor a note.
  const Meant cases[] = {
      {"FHI below FLO",
       0,
       100,
       {card1("      50.0", "     -50.0", "      10.0"), kAxes, "T"},
       "warning: line 1: FHI -50 is below FLO 50: the levels asked for are not drawn; swap them",
       "plot 1: FHI -50 is below FLO 50: the levels asked for are not drawn; swap them"},
      {"an interval that leaves no level between the values",
       5,
       2,
       {card1("    -100.0", "     100.0", "      25.0"), kAxes, "T"},
       "warning: line 1: FLO -100 to FHI 100 every FINC 25 puts no level between the values of "
       "data, from 3 to 7 after SCALE 1: no contour line would be drawn; give FLO, FHI and FINC "
       "within that range",
       "plot 1: no contour line drawn: no level of the contour range from -100 to 100 lies "
       "between the values, from 3 to 7 after scaling; give FLOW, FHIGH and FINC on card 1 (in "
       "units after SCALE) within that range"},
      {"shading limits without a decimal point",
       0,
       100,
       {card1("     -50.0", "      50.0", "      10.0", "2"), kAxes, "T", kPattern,
        testing::card({{11, "       -10"}, {21, "      10.0"}})},
       "warning: line 5: CLEV(1) '       -10' has no decimal point: G10.4 reads it as -0.001",
       "kestrel: cards, line 5, columns 11-20: CLEV(1) '-10' has no decimal point: G10.4 reads "
       "it as -0.001 (four implied decimals); write the point for a whole number"},
      {"all meant",
       0,
       100,
       {card1("     -50.0", "      50.0", "      10.0", "2"), kAxes, "T", kPattern,
        testing::card({{11, "     -10.0"}, {21, "         0"}})},
       "",
       ""},
  };
  for (const Meant& k : cases) {
    SCOPED_TRACE(k.what);
    testing::TempDir dir;
    // Every case gets its own temporary directory holding its own data and deck.
    write_data("data", k.base, k.spread);
    std::string text;
    for (const std::string& c : k.deck) text += c + "\n";
    testing::spit("cards", text);
    // The checker is given the data file as well, so it can compare the deck's levels with the
    // actual range of values.
    const auto check = testing::run_program(kTool, "kestrel-rec", {"cards", "cards", "data"});
    // A deck that draws a warning exits 1, the warning status, not the refusal status 2.
    EXPECT_EQ(check.status, k.warning.empty() ? 0 : 1) << check.out << check.err;
    if (k.warning.empty()) EXPECT_EQ(check.out.find("warning:"), std::string::npos) << check.out;
    else EXPECT_NE(check.out.find(k.warning), std::string::npos) << check.out;
    // The program is run on the same deck. A deck that draws only warnings must still run to a
    // normal end.
    const auto run = testing::run_program(kProgram, "kestrel", {"data", "cards", "listing"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The note is expected as exactly one line on standard error, with no other output there.
    EXPECT_EQ(run.err, k.note.empty() ? "" : k.note + "\n");
    const std::string listing = testing::slurp("listing");
    EXPECT_NE(listing.find("BEGIN PLOT NUMBER"), std::string::npos) << listing;
    // Notes go to standard error only: none of their wording may appear in the listing.
    for (const char* noted : {"plot 1:", "kestrel:", "decimal point", "FHI"})
      EXPECT_EQ(listing.find(noted), std::string::npos) << noted << "\n" << listing;
  }
}

}  // namespace
}  // namespace kestrel
