// contdf through the recording binding: the default level table from
// fillcb, dashed negatives unless PPPP(1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck/cards.h"
#include "driver/contdf.h"
#include "support/recording.h"

namespace kestrel {
namespace {

using ncarg::recording::calls;

class ContdfTest : public testing::Test {
 protected:
  void SetUp() override { ncarg::recording::reset(); }

  static std::vector<std::string> level(int i, float v, bool dashed) {
    std::vector<std::string> out = {
        "CPSETI(\"PAI - PARAMETER ARRAY INDEX\"," + std::to_string(i) + ")",
        "CPSETR(\"CLV - CONTOUR LEVEL VALUES\"," +
            ncarg::recording::real_text(v) + ")",
        "CPSETI(\"CLU - CONTOUR LEVEL USE FLAGS\",1)"};
    if (dashed) out.push_back("CPSETC(\"CLD\",\"$$$$''\")");
    return out;
  }
  static std::vector<std::string> head(int n) {
    return {"CPSETI(\"SET - DO-SET-CALL FLAG\",0)",
            "CPSETI(\"CLS - CONTOUR LEVEL SELECTION FLAG\",0)",
            "CPSETI(\"NCL - NUMBER OF CONTOUR LEVELS\"," + std::to_string(n) +
                ")"};
  }

  Fillcb fillcb;  // a fresh run's bands
};

TEST_F(ContdfTest, InitialTableHas28LevelsNoneDashed) {
  Pppp p{};
  contdf(p, fillcb);
  std::vector<std::string> expected = head(28);
  for (int i = 1; i <= 28; ++i) {
    auto l = level(i, fillcb.clev[i - 1], false);
    expected.insert(expected.end(), l.begin(), l.end());
  }
  // Its last two levels are both 0: one line in the area map.
  expected.insert(expected.end(),
                  {R"(CPSETI("PAI - PARAMETER ARRAY INDEX",27))",
                   R"(CPSETI("AIA - AREA IDENTIFIER ABOVE LEVEL",0))",
                   R"(CPSETI("AIB - AREA IDENTIFIER BELOW LEVEL",0))",
                   R"(CPSETI("PAI - PARAMETER ARRAY INDEX",28))",
                   R"(CPSETI("AIB - AREA IDENTIFIER BELOW LEVEL",27))"});
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(calls()[4], "CPSETR(\"CLV - CONTOUR LEVEL VALUES\",1e+37)");
}

TEST_F(ContdfTest, NegativeLevelsDashedUnlessHeavyLines) {
  fillcb.npats = 4;
  fillcb.clev[0] = -5.0f;
  fillcb.clev[1] = 0.0f;
  fillcb.clev[2] = 5.0f;
  fillcb.clev[3] = -0.5f;  // the slot after the card's limits
  for (bool heavy : {false, true}) {
    SCOPED_TRACE(heavy);
    ncarg::recording::reset();
    Pppp p{};
    p.on[0] = heavy;
    contdf(p, fillcb);
    std::vector<std::string> expected = head(4);
    const float v[] = {-5.0f, 0.0f, 5.0f, -0.5f};
    for (int i = 1; i <= 4; ++i) {
      auto l = level(i, v[i - 1], !heavy && v[i - 1] < 0);
      expected.insert(expected.end(), l.begin(), l.end());
    }
    EXPECT_EQ(calls(), expected);
  }
}

TEST_F(ContdfTest, BandCountBeyondTheRecordIsHeldAt28) {
  fillcb.npats = 40;
  contdf(Pppp{}, fillcb);
  EXPECT_EQ(calls()[2], "CPSETI(\"NCL - NUMBER OF CONTOUR LEVELS\",28)");
  EXPECT_EQ(calls().size(), 3u + 28u * 3u + 5u);
  ncarg::recording::reset();
  fillcb.npats = -3;
  contdf(Pppp{}, fillcb);
  EXPECT_EQ(calls(), head(0));
}

}  // namespace
}  // namespace kestrel
