// The AUTOGRAPH hooks: agpwrt draws with PCHIQU at nine tenths of the size
// and gives "CS" back; agchnl and cpchil change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "contour/hooks.h"
#include "support/recording.h"

namespace kestrel {
namespace {

using ncarg::recording::calls;

struct AgpwrtCase {
  const char* what;
  const char* chrs;
  int nchs, isiz, iori, icen;
  float spacing;  // "CS" while the text is drawn
  const char* drawn;
  float size;
};

TEST(Agpwrt, DrawsWithTheSpacingOfItsCentringAndRestoresCs) {
  const AgpwrtCase cases[] = {
      {"centred title", "RECORD NUMBER", 13, 10, 0, 0, 0, "RECORD NUMBER", 9},
      // 0.9 x 12 in single precision.
      {"justified label", "1000", 4, 12, 90, 1, 1.25f, "1000", 10.799999f},
      {"right-justified", "-5", 2, 10, 0, -1, 1.25f, "-5", 9},
      {"empty text", "XYZ", 0, 10, 0, 0, 0, "", 9},
      {"negative count", "XYZ", -4, 10, 0, 1, 1.25f, "", 9},
      {"count shorter than the text", "ABCDEF", 3, 10, 0, 0, 0, "ABC", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ncarg::recording::reset();
    ncarg::recording::preset_pc_real("CS", 0.75f);
    agpwrt(0.5f, 0.25f, c.chrs, c.nchs, c.isiz, c.iori, c.icen);
    const auto texts = ncarg::recording::drawn_texts();
    ASSERT_EQ(texts.size(), 1u);
    const auto& t = texts[0];
    EXPECT_EQ(t.x, 0.5f);
    EXPECT_EQ(t.y, 0.25f);
    EXPECT_EQ(t.text, c.drawn);
    EXPECT_EQ(t.size, c.size);
    EXPECT_EQ(t.angd, static_cast<float>(c.iori));
    EXPECT_EQ(t.cntr, static_cast<float>(c.icen));
    // Drawn at the spacing of its centring; the earlier "CS" back after it.
    EXPECT_EQ(t.pc_reals, (std::map<std::string, float>{{"CS", c.spacing}}));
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
