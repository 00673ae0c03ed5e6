// Whole runs of the program: two plots over one data file give the exact
// listing of the plot loop, the cards, the field preparation and the frame,
// and two frames that NCAR's med reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "output/scoped_env.h"
#include "records/record_writer.h"
#include "support/card_text.h"
#include "system/output_checks.h"

namespace {

using namespace kestrel::testing;

const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";

// 12 records of 8 points: value 1 + (i + j) mod 4, so that the values 1 to
// 4 are equally many (arithmetic mean 2.5, geometric mean 24^(1/4)).
void write_data(const std::string& path) {
  std::vector<kestrel::NumericRecord> records;
  for (int j = 1; j <= 12; ++j) {
    kestrel::RecordLabel label{.kind = "GRID", .step = j, .name = "TEMP",
                               .level = 500, .lx = 8, .ly = 1, .npack = 1};
    std::vector<double> row;
    for (int i = 1; i <= 8; ++i) row.push_back(1 + (i + j) % 4);
    records.emplace_back(label, row);
  }
  kestrel::write_record_file(path, records);
}

// Plot 1: automatic scale, contour lines. Plot 2: SCALE 2, shaded in three
// bands, three explicit levels on one level card.
const std::vector<std::string> kDeck = {
    card({{1, "AUTO"}, {76, "0"}}),
    card({{1, "RECORD"}, {41, "POINT"}}),
    "FIRST PLOT",
    card({{1, "SHADED"}, {11, "2."}, {41, "-3"}, {76, "2"}}),
    card({{1, "STEP"}, {21, "1."}, {31, "12."}, {41, "POINT"}, {61, "1."}, {71, "8."}}),
    "SECOND PLOT",
    card({{11, "1"}, {12, "   3"}, {16, "    1  105  150"}}),
    card({{11, "       3.5"}, {21, "     55000"}}),
    card({{1, "LEVELS"}, {11, "3."}, {21, "5."}, {31, "7."}}),
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class DriverRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(KESTREL_SOURCE_DIR "/src/driver/main.cpp"))
      GTEST_SKIP() << "the program is not built yet";
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    write_data("data");
  }
  int run(const std::vector<std::string>& deck) {
    std::string text;
    for (const auto& c : deck) text += c + "\n";
    spit("cards", text);
    return run_command(kProgram + " data cards listing", out_);
  }
  TempDir dir_;
  std::string out_;
};

TEST_F(DriverRun, TwoPlotsOverOneDataFile) {
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  ASSERT_EQ(run(kDeck), 0) << out_;
  const std::string blank80(80, ' ');
  const std::vector<std::string> expected = {
      " ** " + kProgram + "(data,input=cards,output=listing) **",
      "     BEGIN PLOT NUMBER    1",
      "RECORD                  0.E+00    0.E+00POINT                   0.E+00    0.E+00",
      "FIRST PLOT" + std::string(70, ' '),
      " ARITHMETIC MEAN   2.500    ",
      "  GEOMETRIC MEAN   2.213    ",
      " 'K'FIRST PLOT",
      " 'K'RECORD",
      " 'K'POINT",
      "0            STEP  NAME LEVEL  LX  LY  KHEM NPACK",
      "   GRID        12  TEMP   500   8   1     0     1",
      "     BEGIN PLOT NUMBER    2",
      "STEP                    0.E+01    0.E+02POINT                   0.E+01    0.E+01",
      "SECOND PLOT" + std::string(69, ' '),
      " 'K'SECOND PLOT",
      " 'K'STEP",
      " 'K'POINT",
      "          1   3    1  105  150    0    0    0    0",
      "           3.500     5.500    ",
      "0            STEP  NAME LEVEL  LX  LY  KHEM NPACK",
      "   GRID        12  TEMP   500   8   1     0     1",
      "0--------  END  KESTREL " + std::string(72, '-') + "       0",
  };
  EXPECT_EQ(lines_of(slurp("listing")), expected);
  EXPECT_EQ(med_frames("gmeta"), 2);
  EXPECT_EQ(slurp("aaasput"), slurp("gmeta"));
}

TEST_F(DriverRun, DeckEndingAfterCard1EndsWithMinus2) {
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  EXPECT_EQ(run({kDeck[0]}), 134);
  const auto lines = lines_of(slurp("listing"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "     BEGIN PLOT NUMBER    1");
  EXPECT_EQ(lines[2], "0********  END  KESTREL " + std::string(72, '*') + "      -2");
  EXPECT_FALSE(std::filesystem::exists("aaasput"));
}

TEST_F(DriverRun, MalformedCardEndsTheRunOutsidePxit) {
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  auto deck = kDeck;
  deck[3] = card({{1, "SHADED"}, {11, "2.0.0"}});
  EXPECT_EQ(run(deck), 134);
  EXPECT_NE(out_.find("cards, line 4, columns 11-20"), std::string::npos) << out_;
  const std::string listing = slurp("listing");
  EXPECT_EQ(listing.find("END  KESTREL"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("aaasput"));
}

TEST_F(DriverRun, EmptyDataFileEndsWithMinus101AndMerges) {
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  kestrel::write_record_file("data", {});
  EXPECT_EQ(run({kDeck[0], kDeck[1], kDeck[2]}), 0);
  const auto lines = lines_of(slurp("listing"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "0********  END  KESTREL " + std::string(72, '*') + "    -101");
  EXPECT_EQ(med_frames("aaasput"), 1);  // the marked picture
}

TEST_F(DriverRun, PlotKindWithoutContoursReadsNoLevelCards) {
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  // FINC -5 asks for a level card, but kind 4 draws no contours: the level
  // card is read as card 1 of a second plot, whose card 2 is missing.
  const std::vector<std::string> deck = {
      card({{1, "AXES ONLY"}, {11, "1."}, {41, "-5"}, {76, "4"}}),
      kDeck[1],
      kDeck[2],
      card({{1, "LEVELS"}, {11, "3."}, {21, "5."}}),
  };
  EXPECT_EQ(run(deck), 134);
  const auto lines = lines_of(slurp("listing"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], "     BEGIN PLOT NUMBER    2");
  EXPECT_EQ(lines.back(), "0********  END  KESTREL " + std::string(72, '*') + "      -2");
  EXPECT_EQ(med_frames("gmeta"), 2);  // the axes-only plot and the notice
}

}  // namespace
