// The remembered conversions from user to fractional coordinates against
// the library's own CUFX and CUFY, on the real library: the same bits for
// every log scaling and mirror imaging SET can give, and a SET within a
// scope followed at once.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>

#include "graphics/ncarg.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

extern "C" {
float cufx_(float* rx);
float cufy_(float* ry);
}

namespace kestrel {
namespace {

struct SetCase {
  float vl, vr, vb, vt, ul, ur, ub, ut;
  int lltype;
};

// Positive user coordinates throughout, so that the logarithmic scalings
// have their values too; ur < ul and ut < ub mirror the axes.
constexpr SetCase kSets[] = {
    {0.1f, 0.9f, 0.2f, 0.8f, 1.f, 2000.f, 1.f, 1000.f, 1},
    {0.05f, 0.95f, 0.3f, 0.7f, 2000.f, 1.f, 1.f, 1000.f, 1},
    {0.1f, 0.9f, 0.2f, 0.8f, 1.f, 2000.f, 1000.f, 1.f, 1},
    {0.1f, 0.9f, 0.2f, 0.8f, 1.f, 2000.f, 1.f, 1000.f, 2},
    {0.1f, 0.9f, 0.2f, 0.8f, 1.f, 2000.f, 1.f, 1000.f, 3},
    {0.1f, 0.9f, 0.2f, 0.8f, 10.f, 1000.f, 5.f, 500.f, 4},
};
constexpr float kPoints[] = {1.f, 1.5f, 7.25f, 333.3f, 999.9f, 1000.f, 1999.f};

int check_every_set() {
  for (const SetCase& c : kSets) {
    ncarg::set(c.vl, c.vr, c.vb, c.vt, c.ul, c.ur, c.ub, c.ut, c.lltype);
    for (float p : kPoints) {
      float x = p, y = p;
      const float fx = cufx_(&x), fy = cufy_(&y);
      const ncarg::FastConversions fast;
      if (std::bit_cast<unsigned>(cufx_(&x)) != std::bit_cast<unsigned>(fx)) return 10;
      if (std::bit_cast<unsigned>(cufy_(&y)) != std::bit_cast<unsigned>(fy)) return 11;
    }
  }
  // Within one scope: a SET is followed at once.
  const ncarg::FastConversions fast;
  for (const SetCase& c : kSets) {
    ncarg::set(c.vl, c.vr, c.vb, c.vt, c.ul, c.ur, c.ub, c.ut, 1);
    float x = c.ul, y = c.ut;
    if (cufx_(&x) != c.vl) return 12;
    if (cufy_(&y) != c.vt) return 13;
  }
  return 0;
}

TEST(FastConversions, AnswerAsTheLibraryToTheBit) {
  testing::TempDir dir;
  const int status = testing::exit_status_in_child([] {
    if (std::freopen("messages", "w", stdout) == nullptr) ::_exit(3);
    ncarg::gopks(6, 0);
    ncarg::ngsetc("ME", "gmeta");
    ncarg::gopwk(1, 2, 1);
    ncarg::gacwk(1);
    const int result = check_every_set();
    ncarg::clsgks();
    std::fflush(stdout);
    ::_exit(result);
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace kestrel
