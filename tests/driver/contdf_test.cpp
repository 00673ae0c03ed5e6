// contdf through the recording binding: the default level table from
// fillcb, as CONPACK holds it afterwards (the recording stand-in keeps the
// parameters per level), dashed negatives unless switch 1 is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck/cards.h"
#include "driver/level_settings.h"
#include "support/recording.h"

namespace kestrel {
namespace {

// One level of CONPACK's table as the library would report it.
struct Level {
  float value;
  int use;
  std::string dash;
  int above, below;  // area identifiers
};

std::vector<Level> level_table() {
  std::vector<Level> out;
  const int ncl = ncarg::cpgeti("NCL - NUMBER OF CONTOUR LEVELS");
  for (int i = 1; i <= ncl; ++i) {
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    out.push_back({ncarg::cpgetr("CLV - CONTOUR LEVEL VALUES"),
                   ncarg::cpgeti("CLU - CONTOUR LEVEL USE FLAGS"), ncarg::cpgetc("CLD", 6),
                   ncarg::cpgeti("AIA - AREA IDENTIFIER ABOVE LEVEL"),
                   ncarg::cpgeti("AIB - AREA IDENTIFIER BELOW LEVEL")});
  }
  return out;
}

class ContdfTest : public testing::Test {
 protected:
  void SetUp() override { ncarg::recording::reset(); }
  Fillcb fillcb;  // a fresh run's bands
};

TEST_F(ContdfTest, InitialTableHas28LevelsNoneDashed) {
  contdf(Pppp{}, fillcb);
  EXPECT_EQ(ncarg::cpgeti("SET - DO-SET-CALL FLAG"), 0);
  EXPECT_EQ(ncarg::cpgeti("CLS - CONTOUR LEVEL SELECTION FLAG"), 0);
  const std::vector<Level> t = level_table();
  ASSERT_EQ(t.size(), 28u);
  for (int i = 1; i <= 28; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i - 1].value, fillcb.clev[i - 1]);
    EXPECT_EQ(t[i - 1].use, 1);  // a line, no label
    EXPECT_NE(t[i - 1].dash, "$$$$''");
  }
  EXPECT_EQ(t[0].value, 1e37f);
  // Its last two levels are both 0: one line in the area map, the areas
  // about it the band below the first of them.
  EXPECT_EQ(t[26].above, 0);
  EXPECT_EQ(t[26].below, 0);
  EXPECT_EQ(t[27].below, 27);
}

TEST_F(ContdfTest, NegativeLevelsDashedUnlessHeavyLines) {
  fillcb.npats = 4;
  const float v[] = {-5.0f, 0.0f, 5.0f, -0.5f};  // -0.5: the slot after the card's limits
  for (int i = 0; i < 4; ++i) fillcb.clev[static_cast<std::size_t>(i)] = v[i];
  for (bool heavy : {false, true}) {
    SCOPED_TRACE(heavy);
    ncarg::recording::reset();
    Pppp p{};
    p.on[0] = heavy;
    contdf(p, fillcb);
    const std::vector<Level> t = level_table();
    ASSERT_EQ(t.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(t[static_cast<std::size_t>(i)].value, v[i]);
      EXPECT_EQ(t[static_cast<std::size_t>(i)].dash == "$$$$''", !heavy && v[i] < 0) << i;
    }
  }
}

TEST_F(ContdfTest, BandCountBeyondTheRecordIsHeldAt28) {
  fillcb.npats = 40;
  contdf(Pppp{}, fillcb);
  EXPECT_EQ(level_table().size(), 28u);
  ncarg::recording::reset();
  fillcb.npats = -3;
  contdf(Pppp{}, fillcb);
  EXPECT_EQ(ncarg::cpgeti("NCL - NUMBER OF CONTOUR LEVELS"), 0);
}

}  // namespace
}  // namespace kestrel
