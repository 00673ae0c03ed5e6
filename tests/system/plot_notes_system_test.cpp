// Whole runs that tell on standard error what their plots drew: the factor
// of the automatic scale and a plot without a contour line; the listing is
// the same with or without them. kestrel-rec cards, given the data, warns
// of the same factor beforehand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "output/scoped_env.h"
#include "records/record_writer.h"
#include "support/card_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using namespace kestrel::testing;

const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";
const std::string kRec = KESTREL_BINARY_DIR "/kestrel-rec";

// 16 records of 12 points: base + amplitude times -1, -0.5, 0, 0.5 or 1,
// so that the extremes are base -+ amplitude exactly.
void write_data(const std::string& path, double base, double amplitude) {
  std::vector<kestrel::NumericRecord> records;
  for (int j = 1; j <= 16; ++j) {
    kestrel::RecordLabel label{.kind = "GRID", .step = j, .name = "FLD",
                               .level = 0, .lx = 12, .ly = 1, .npack = 1};
    std::vector<double> row;
    for (int i = 1; i <= 12; ++i)
      row.push_back(base + amplitude * ((i * j + i) % 5 - 2) / 2.0);
    records.emplace_back(label, row);
  }
  kestrel::write_record_file(path, records);
}

// Card 1 with SCALE, FLO, FHI, FINC and KPLOT as given (blank for "").
std::vector<std::string> deck(const std::string& scale, const std::string& flo,
                              const std::string& fhi, const std::string& finc,
                              const std::string& kplot = "0") {
  return {card({{1, "FLD"}, {11, scale}, {21, flo}, {31, fhi}, {41, finc}, {76, kplot},
                {77, " 0 0"}}),
          card({{3, "X"}, {41, "Y"}}), "TITLE"};
}

struct Case {
  const char* what;
  double base, amplitude;
  std::vector<std::string> deck;
  std::vector<std::string> said;  // lines of standard error, in order
};

TEST(PlotNotesRun, SayWhatThePlotsDrew) {
  const Case cases[] = {
      {"pressure in Pa, SCALE 0: limits without a level", 100000, 4000,
       deck("", "", "", ""),
       {"plot 1: values multiplied by 0.01 (SCALE 0)",
        "plot 1: no contour line drawn: no level of the contour range from 1000 to 1 lies "
        "between the values, from 960 to 1040 after scaling; SCALE 0 chose limits that hold no "
        "level: give SCALE (for instance 0.01) with FLOW, FHIGH and FINC on card 1"}},
      {"small winds, SCALE 0: lines drawn", 0, 0.3, deck("", "", "", ""),
       {"plot 1: values multiplied by 10000 (SCALE 0)"}},
      {"limits beside the data", 0, 10, deck("1.", "100.", "200.", "10."),
       {"plot 1: no contour line drawn: no level of the contour range from 100 to 200 lies "
        "between the values, from -10 to 10 after scaling; give FLOW, FHIGH and FINC on card 1 "
        "(in units after SCALE) within that range"}},
      {"constant field", 5, 0, deck("1.", "-10.", "10.", "2."),
       {"plot 1: no contour line drawn: every value is 5 after scaling, a constant field; "
        "check the records of the data file"}},
      {"limits around the data", 0, 10, deck("1.", "-10.", "10.", "2."), {}},
      {"annotation only", 5, 0, deck("1.", "-10.", "10.", "2.", "4"), {}},
  };
  for (const Case& k : cases) {
    TempDir dir;
    ScopedEnv env("NCAROUTPUT", std::nullopt);
    write_data("data", k.base, k.amplitude);
    std::string text;
    for (const auto& c : k.deck) text += c + "\n";
    spit("cards", text);
    const ProgramRun r = run_program(kProgram, "kestrel", {"data", "cards", "listing"});
    ASSERT_EQ(r.status, 0) << k.what << "\n" << r.err;
    std::string expected;
    for (const std::string& s : k.said) expected += s + "\n";
    EXPECT_EQ(r.err, expected) << k.what;
    // The listing says nothing of it.
    EXPECT_EQ(slurp("listing").find("plot 1:"), std::string::npos) << k.what;
  }
}

TEST(PlotNotesRun, TheCheckerGivenTheDataNamesTheFactor) {
  TempDir dir;
  write_data("data", 100000, 4000);
  spit("cards", deck("", "", "", "")[0] + "\nX\n12:00 UTC\n");
  const ProgramRun r = run_program(kRec, "kestrel-rec", {"cards", "cards", "data"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  for (const char* said :
       {"warning: line 1: SCALE 0 multiplies the values of data by 0.01 (96000 to 104000 "
        "become 960 to 1040); the levels run from FLOW 1000 to FHIGH 1000 every 10: no contour "
        "line would be drawn; give SCALE 0.01 with FLOW, FHIGH and FINC",
        "warning: line 3: TITLE holds a colon (column 3)"})
    EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
  // Without the data, no word of the scale.
  const ProgramRun plain = run_program(kRec, "kestrel-rec", {"cards", "cards"});
  EXPECT_EQ(plain.out.find("SCALE 0"), std::string::npos) << plain.out;
}

}  // namespace
