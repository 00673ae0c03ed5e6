// The AUTOGRAPH hooks: agpwrt draws with PCHIQU at nine tenths of the size
// and gives "CS" back; agchnl and cpchil change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "contour/hooks.h"
#include "support/recording.h"

namespace kestrel {
namespace {

using ncarg::recording::calls;

struct AgpwrtCase {
  const char* what;
  const char* chrs;
  int nchs, isiz, iori, icen;
  const char* spacing;  // "CS" while the text is drawn
  const char* pchiqu;
};

TEST(Agpwrt, DrawsWithTheSpacingOfItsCentringAndRestoresCs) {
  const AgpwrtCase cases[] = {
      {"centred title", "RECORD NUMBER", 13, 10, 0, 0, "0",
       R"(PCHIQU(0.5,0.25,"RECORD NUMBER",9,0,0))"},
      // 0.9 x 12 in single precision.
      {"justified label", "1000", 4, 12, 90, 1, "1.25",
       R"(PCHIQU(0.5,0.25,"1000",10.799999,90,1))"},
      {"right-justified", "-5", 2, 10, 0, -1, "1.25",
       R"(PCHIQU(0.5,0.25,"-5",9,0,-1))"},
      {"empty text", "XYZ", 0, 10, 0, 0, "0", R"(PCHIQU(0.5,0.25,"",9,0,0))"},
      {"negative count", "XYZ", -4, 10, 0, 1, "1.25",
       R"(PCHIQU(0.5,0.25,"",9,0,1))"},
      {"count shorter than the text", "ABCDEF", 3, 10, 0, 0, "0",
       R"(PCHIQU(0.5,0.25,"ABC",9,0,0))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ncarg::recording::reset();
    ncarg::recording::preset_pc_real("CS", 0.75f);
    agpwrt(0.5f, 0.25f, c.chrs, c.nchs, c.isiz, c.iori, c.icen);
    const std::vector<std::string> expected = {
        R"(PCGETR("CS - CONSTANT SPACING FLAG"))",
        std::string(R"(PCSETR("CS - CONSTANT SPACING FLAG",)") + c.spacing +
            ")",
        c.pchiqu,
        R"(PCSETR("CS - CONSTANT SPACING FLAG",0.75))",
    };
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(ncarg::pcgetr("CS"), 0.75f);
  }
}

TEST(AxisLabelHooks, ChangeNothing) {
  ncarg::recording::reset();
  char chrm[8] = "1.5E+03";
  char chre[4] = "3  ";
  int ncim = 7, ipxm = 2, ncie = 1;
  agchnl(1, 1500.0f, chrm, 7, ncim, ipxm, chre, 3, ncie);
  EXPECT_STREQ(chrm, "1.5E+03");
  EXPECT_STREQ(chre, "3  ");
  EXPECT_EQ(ncim, 7);
  EXPECT_EQ(ipxm, 2);
  EXPECT_EQ(ncie, 1);
  for (int flag : {1, 2, 3, -1}) cpchil(flag);
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace kestrel
