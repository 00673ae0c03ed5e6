// conls through the recording binding: the CONPACK calls in their order and
// the lines written on the listing, unit 6.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "deck/cards.h"
#include "contour/conls.h"
#include "contour/contyr.h"
#include "driver/level_settings.h"
#include "support/recording.h"
#include "io/ends.h"
#include "io/units.h"
#include "run/termination.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

using ncarg::recording::calls;
using ncarg::recording::real_text;

const std::vector<std::string> kRangeQuery = {
    R"(CPGETR("ZMN - Z Minimum Value"))",
    R"(CPGETR("ZMX - Z Maximum Value"))",
};

const std::vector<std::string> kFixedTable = {
    R"(CPSETR("LLW",0.002))",
    R"(CPSETR("HLS",0.012))",
    R"(CPSETI("ILC",1))",
    R"(CPSETC("ILT","  "))",
    R"(CPSETR("LLS - LINE LABEL SIZE",0.012))",
    R"(CPSETI("LLP - LINE LABEL POSITIONING",-3))",
    R"(CPSETR("RC1",0.1))",
    R"(CPSETR("RC2",0.32))",
    R"(CPSETR("RC3",0.05))",
    R"(CPSETI("RWC",1000))",
    R"(CPSETI("RWG",10000))",
    R"(CPSETR("PC1",2))",
    R"(CPSETR("PC2",4))",
    R"(CPSETR("PC3",90))",
    R"(CPSETR("PC4",0.05))",
    R"(CPSETR("PC5",0.15))",
    R"(CPSETR("PC6",0.3))",
    R"(CPSETR("PW1",2))",
    R"(CPSETR("PW2",1))",
    R"(CPSETR("PW3",1))",
    R"(CPSETR("PW4",1))",
    R"(CPSETR("HLW",0.004))",
    R"(CPSETI("NOF",1))",
    R"(CPSETI("NLZ",0))",
};

struct Level {
  float v;
  const char* label;
};

void append(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// The calls that install one level: value, label, dash for negatives.
std::vector<std::string> level_calls(int i, const Level& l, bool dashed) {
  std::vector<std::string> out = {
      "CPSETI(\"PAI - PARAMETER ARRAY INDEX\"," + std::to_string(i) + ")",
      "CPSETR(\"CLV - CONTOUR LEVEL VALUES\"," + real_text(l.v) + ")",
      "CPSETC(\"LLT - LINE LABEL TEXT STRING\",\"" + std::string(l.label) + "\")",
  };
  if (dashed) out.push_back(R"(CPSETC("CLD","$'$'"))");
  return out;
}

std::vector<std::string> uniform_calls(float finc, float cmin, float cmax,
                                       const std::vector<Level>& levels) {
  std::vector<std::string> out = kRangeQuery;
  append(out, kFixedTable);
  append(out, {R"(CPSETI("CLS - CONTOUR LEVEL SELECTION FLAG",0))",
               "CPSETR(\"CIS - CONTOUR INTERVAL SPECIFIER\"," + real_text(finc) + ")",
               "CPSETR(\"CMN - MINIMUM CONTOUR LEVEL\"," + real_text(cmin) + ")",
               "CPSETR(\"CMX - MAXIMUM CONTOUR LEVEL\"," + real_text(cmax) + ")",
               "CPSETI(\"NCL - NUMBER OF CONTOUR LEVELS\"," +
                   std::to_string(levels.size()) + ")"});
  for (std::size_t i = 0; i < levels.size(); ++i)
    append(out, level_calls(static_cast<int>(i + 1), levels[i], levels[i].v < 0));
  out.push_back("CPSETR(\"CIU - CONTOUR INTERVAL USED\"," + real_text(finc) + ")");
  return out;
}

// Fresh recording, records and working directory; unit 6 on a file there.
class ConlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ncarg::recording::reset();
    ASSERT_EQ(units::connect(6, listing_path(), units::Form::Formatted), 0);
  }
  void TearDown() override { units::close_all(); }

  std::string listing_path() const { return (dir_.path() / "listing").string(); }
  std::vector<std::string> listing() {
    units::close(6);
    std::ifstream in(listing_path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void data_range(float zmn, float zmx) {
    ncarg::recording::preset_cp_real("ZMN", zmn);
    ncarg::recording::preset_cp_real("ZMX", zmx);
  }
  // conls with the run's end caught: the exit status, or nullopt.
  std::optional<int> run(float flow, float fhigh, bool nozero = false) {
    try {
      // conls stops the run; main ends it through pxit.
      try {
        conls(arbi, contyr, flow, fhigh, finc, nozero, pppp_, cmax, cmin);
      } catch (const RunStop& stop) {
        end_stopped_plot(stop);
      }
    } catch (const RunEnd& end) {
      return end.exit_status;
    }
    return std::nullopt;
  }

  testing::TempDir dir_;
  Pppp pppp_{};
  Arbi arbi;
  Contyr contyr;
  Fillcb fillcb;
  float finc = 0, cmax = -99, cmin = -99;
};

TEST_F(ConlsTest, UniformZeroToFiftyByFive) {
  data_range(-3.0f, 70.0f);
  finc = 5.0f;
  EXPECT_EQ(run(0.0f, 50.0f, true), std::nullopt);
  std::vector<Level> levels;
  const char* labels[] = {"0", "5", "10", "15", "20", "25",
                          "30", "35", "40", "45", "50"};
  for (int i = 0; i <= 10; ++i) levels.push_back({5.0f * i, labels[i]});
  EXPECT_EQ(calls(), uniform_calls(5.0f, 0.0f, 50.0f, levels));
  EXPECT_EQ(cmin, 0.0f);
  EXPECT_EQ(cmax, 50.0f);
  EXPECT_EQ(finc, 5.0f);
  EXPECT_EQ(contyr.izero, 1);
  EXPECT_TRUE(listing().empty());  // no reset lines
}

TEST_F(ConlsTest, NegativeLevelsDashedAndZeroLevelFound) {
  finc = 2.5f;
  EXPECT_EQ(run(-10.0f, 10.0f, true), std::nullopt);
  const std::vector<Level> levels = {
      {-10.0f, "-10"}, {-7.5f, "-7.5"}, {-5.0f, "-5"}, {-2.5f, "-2.5"},
      {0.0f, "0"},     {2.5f, "2.5"},   {5.0f, "5"},   {7.5f, "7.5"},
      {10.0f, "10"}};
  EXPECT_EQ(calls(), uniform_calls(2.5f, -10.0f, 10.0f, levels));
  EXPECT_EQ(contyr.izero, 5);
}

// Each call's zero index is its own: an earlier plot's is never carried
// into a plot without a zero level (it would hide one of its levels or name
// a level it does not have).
TEST_F(ConlsTest, ZeroLevelIsFoundAfreshByEveryCall) {
  struct Case {
    const char* what;
    float flow, fhigh, finc;
    bool nozero;
    int nreq;
    int izero;
  };
  const Case cases[] = {
      {"-50..50 by 1 with NOZERO", -50.0f, 50.0f, 1.0f, true, 0, 51},
      {"10..50 by 10, no zero level", 10.0f, 50.0f, 10.0f, true, 0, -1},
      {"a zero level without NOZERO", -10.0f, 10.0f, 2.5f, false, 0, -1},
      {"explicit levels", 0.0f, 0.0f, 0.0f, true, 1, -1},
      {"the table in force", 0.0f, 0.0f, 0.0f, true, 0, -1},
  };
  arbi.narb = 1;
  arbi.arb[0] = 0.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    contyr.izero = 51;  // an earlier plot's
    arbi.nreq = c.nreq;
    finc = c.finc;
    run(c.flow, c.fhigh, c.nozero);
    EXPECT_EQ(contyr.izero, c.izero);
  }
}

TEST_F(ConlsTest, TooManyLevelsClippedToDataAndSnapped) {
  data_range(12.3f, 87.9f);
  finc = 1.0f;
  EXPECT_EQ(run(0.0f, 1000.0f), std::nullopt);
  EXPECT_EQ(cmin, 12.0f);
  EXPECT_EQ(cmax, 88.0f);  // 87 + one data unit
  std::vector<Level> levels;
  std::vector<std::string> texts;
  for (int v = 12; v <= 88; ++v) texts.push_back(std::to_string(v));
  for (int i = 0; i < 77; ++i) levels.push_back({12.0f + i, texts[i].c_str()});
  EXPECT_EQ(calls(), uniform_calls(1.0f, 12.0f, 88.0f, levels));
  const std::vector<std::string> expected = {
      " FLOW RESET FROM   0.000000    TO    12.00000    ",
      " FHIGH RESET FROM   1000.000    TO    88.00000    ",
  };
  EXPECT_EQ(listing(), expected);
}

TEST_F(ConlsTest, HugeCountComparedAsARealBeforeAnyConversion) {
  // (FHIGH - FLOW) / FINC = 1e30 levels: far too many, clipped like any
  // other over-long request.
  data_range(12.3f, 87.9f);
  finc = 1.0f;
  EXPECT_EQ(run(0.0f, 1.0e30f), std::nullopt);
  EXPECT_EQ(cmin, 12.0f);
  EXPECT_EQ(cmax, 88.0f);
  EXPECT_EQ(ncarg::cpgeti("NCL"), 77);
}

TEST_F(ConlsTest, ClippedWithoutSnapWhenFlowIsOffTheGrid) {
  data_range(12.3f, 87.9f);
  finc = 1.0f;
  EXPECT_EQ(run(0.5f, 1000.5f), std::nullopt);
  EXPECT_EQ(cmin, 12.3f);
  EXPECT_EQ(cmax, 87.9f);
  EXPECT_EQ(ncarg::cpgeti("NCL"), 76);
  const auto lines = listing();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 16), " FLOW RESET FROM");
}

const std::vector<std::string> kTooSmall = {
    " ###########################################",
    " # ERROR: FINC TOO SMALL TOO MANY CONTOURS #",
    " ###########################################",
};

TEST_F(ConlsTest, StillTooManyAfterClippingStopsWithMinusThree) {
  data_range(0.0f, 900.0f);
  finc = 0.1f;
  EXPECT_EQ(run(0.0f, 1000.0f), 134);
  // Stopped before any parameter was set.
  EXPECT_EQ(std::vector<std::string>(calls().begin(), calls().begin() + 2),
            kRangeQuery);
  for (const auto& c : calls()) EXPECT_EQ(c.find("CPSET"), std::string::npos) << c;
  auto lines = listing();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].substr(0, 16), " FLOW RESET FROM");
  EXPECT_EQ(lines[1].substr(0, 17), " FHIGH RESET FROM");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 5),
            kTooSmall);
  EXPECT_EQ(lines[5], termination_line("CONLS", -3));
}

TEST_F(ConlsTest, DataRangePathChecksItsCountToo) {
  // FHIGH = FLOW: the range 0..1 from the data, at 0.001 a thousand levels.
  data_range(-30.0f, 40.0f);
  finc = 0.001f;
  EXPECT_EQ(run(0.0f, 0.0f), 134);
  auto lines = listing();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), kTooSmall);
  EXPECT_EQ(lines[3], termination_line("CONLS", -3));
}

TEST_F(ConlsTest, EqualLimitsTakeTheRangeFromTheData) {
  data_range(-30.0f, 40.0f);
  finc = 5.0f;
  EXPECT_EQ(run(0.0f, 0.0f, true), std::nullopt);
  EXPECT_EQ(cmin, 0.0f);
  EXPECT_EQ(cmax, 1.0f);
  EXPECT_EQ(calls(), uniform_calls(5.0f, 0.0f, 1.0f, {{0.0f, "0"}}));
  EXPECT_EQ(contyr.izero, 1);
}

TEST_F(ConlsTest, EmptyRangeWarnsAndSetsTheLabelIntervalTable) {
  // Data wholly above FHIGH: CMAX <= CMIN.
  data_range(20.0f, 30.0f);
  finc = 5.0f;
  EXPECT_EQ(run(10.0f, 5.0f), std::nullopt);
  EXPECT_EQ(cmin, 20.0f);
  EXPECT_EQ(cmax, 6.0f);
  std::vector<std::string> expected = kRangeQuery;
  append(expected, kFixedTable);
  for (int i = 1; i <= 10; ++i) {
    expected.push_back("CPSETI(\"PAI - PARAMETER ARRAY INDEX\"," + std::to_string(i) + ")");
    expected.push_back(R"(CPSETI("LIT - LABEL INTERVAL TABLE",2))");
  }
  expected.push_back(R"(CPSETR("CIU - CONTOUR INTERVAL USED",5))");
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(listing(),
            std::vector<std::string>{" WARNING: FINC IS LESS THAN TOLORANCE;"});
}

TEST_F(ConlsTest, ZeroIntervalDashesTheNegativeLevelsInForce) {
  fillcb.npats = 3;
  fillcb.clev[0] = -5.0f;
  fillcb.clev[1] = -0.000001f;
  fillcb.clev[2] = 0.0f;
  contdf(Pppp{}, fillcb);
  ncarg::recording::take();
  data_range(-30.0f, 40.5f);
  finc = 0.0f;
  EXPECT_EQ(run(0.0f, 50.0f, true), std::nullopt);
  EXPECT_EQ(cmin, 0.0f);
  EXPECT_EQ(cmax, 41.0f);
  EXPECT_EQ(finc, 0.0f);
  std::vector<std::string> expected = kRangeQuery;
  append(expected, kFixedTable);
  append(expected, {
      R"(CPGETI("NCL - NUMBER OF CONTOUR LEVELS"))",
      R"(CPSETI("PAI - PARAMETER ARRAY INDEX",1))",
      R"(CPGETR("CLV - CONTOUR LEVEL VALUE"))",
      R"(CPSETC("CLD","$'$'"))",
      R"(CPSETI("PAI - PARAMETER ARRAY INDEX",2))",
      R"(CPGETR("CLV - CONTOUR LEVEL VALUE"))",
      R"(CPSETC("CLD","$'$'"))",
      R"(CPSETI("PAI - PARAMETER ARRAY INDEX",3))",
      R"(CPGETR("CLV - CONTOUR LEVEL VALUE"))",
  });
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(contyr.izero, -1);
  EXPECT_TRUE(listing().empty());
}

std::vector<std::string> explicit_calls(const std::vector<Level>& levels) {
  std::vector<std::string> out = kRangeQuery;
  append(out, kFixedTable);
  append(out, {R"(CPSETI("CLS - CONTOUR LEVEL SELECTION FLAG",0))",
               "CPSETI(\"NCL - NUMBER OF CONTOUR LEVELS\"," +
                   std::to_string(levels.size()) + ")"});
  for (std::size_t i = 0; i < levels.size(); ++i)
    append(out, level_calls(static_cast<int>(i + 1), levels[i], levels[i].v < -1e-20f));
  return out;
}

TEST_F(ConlsTest, ExplicitLevelsInCardOrder) {
  arbi.nreq = arbi.narb = 3;
  arbi.arb[0] = 5.0f;
  arbi.arb[1] = -2.0f;
  arbi.arb[2] = 10.0f;
  finc = 99.0f;
  EXPECT_EQ(run(0.0f, 50.0f, true), std::nullopt);
  EXPECT_EQ(calls(), explicit_calls({{5.0f, "5"}, {-2.0f, "-2"}, {10.0f, "10"}}));
  EXPECT_EQ(cmax, 10.0f);
  EXPECT_EQ(cmin, -2.0f);
  EXPECT_EQ(finc, 4.0f);  // 12 / 3, not 12 / 2
  EXPECT_EQ(contyr.izero, -1);
}

TEST_F(ConlsTest, RepeatedLevelsKeepOneAreaMapLine) {
  // Explicit levels repeated on the cards.
  arbi.nreq = arbi.narb = 3;
  arbi.arb[0] = 5.0f;
  arbi.arb[1] = 5.0f;
  arbi.arb[2] = 10.0f;
  EXPECT_EQ(run(0.0f, 0.0f), std::nullopt);
  std::vector<std::string> expected =
      explicit_calls({{5.0f, "5"}, {5.0f, "5"}, {10.0f, "10"}});
  append(expected, {R"(CPSETI("PAI - PARAMETER ARRAY INDEX",1))",
                    R"(CPSETI("AIA - AREA IDENTIFIER ABOVE LEVEL",0))",
                    R"(CPSETI("AIB - AREA IDENTIFIER BELOW LEVEL",0))",
                    R"(CPSETI("PAI - PARAMETER ARRAY INDEX",2))",
                    R"(CPSETI("AIB - AREA IDENTIFIER BELOW LEVEL",1))"});
  EXPECT_EQ(calls(), expected);

  // Uniform levels closer than single precision can tell apart: 1e6 + 0.01
  // is 1e6 again.
  ncarg::recording::reset();
  arbi = Arbi{};
  finc = 0.01f;
  EXPECT_EQ(run(1.0e6f, 1.0e6f + 0.5f), std::nullopt);
  long left_out = 0;
  for (const auto& c : calls())
    left_out += c == R"(CPSETI("AIA - AREA IDENTIFIER ABOVE LEVEL",0))";
  const int ncl = ncarg::cpgeti("NCL");
  std::set<float> values;
  for (int i = 1; i <= ncl; ++i) {
    ncarg::cpseti("PAI", i);
    values.insert(ncarg::cpgetr("CLV"));
  }
  // 1e6 .. 1e6 + 0.5 at the float spacing 0.0625: nine values, each kept
  // once in the area map.
  EXPECT_EQ(values.size(), 9u);
  EXPECT_EQ(ncl - left_out, 9);
}

TEST_F(ConlsTest, SingleExplicitLevel) {
  arbi.nreq = arbi.narb = 1;
  arbi.arb[0] = 0.0f;  // a zero level does not touch IZERO here
  finc = 7.0f;
  EXPECT_EQ(run(0.0f, 50.0f, true), std::nullopt);
  EXPECT_EQ(calls(), explicit_calls({{0.0f, "0"}}));
  EXPECT_EQ(cmax, 0.0f);
  EXPECT_EQ(cmin, 0.0f);
  EXPECT_EQ(finc, 0.0f);
  EXPECT_EQ(contyr.izero, -1);
}

TEST_F(ConlsTest, ExplicitCountOutsideTheRecordStopsWithMinusOne) {
  for (int narb : {0, 29, -2}) {
    SCOPED_TRACE(narb);
    ncarg::recording::reset();
    ASSERT_EQ(units::connect(6, listing_path(), units::Form::Formatted), 0);
    arbi.nreq = 3;
    arbi.narb = narb;
    EXPECT_EQ(run(0.0f, 50.0f), 134);
    // Tested before the data range is read.
    for (const auto& c : calls()) EXPECT_EQ(c.find("CPGETR"), std::string::npos) << c;
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " # ERROR: INVALID NPATS (=" +
                            std::string(12 - std::to_string(narb).size(), ' ') +
                            std::to_string(narb) + ") VALUE #");
    EXPECT_EQ(lines[1], termination_line("CONLS", -1));
  }
}

}  // namespace
}  // namespace kestrel
