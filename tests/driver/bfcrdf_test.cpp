#include "driver/bfcrdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording.h"

namespace kestrel {
namespace {

namespace rec = ncarg::recording;

TEST(Bfcrdf, BackgroundAndForeground) {
  struct Case {
    int k;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {0, {"GSFAIS(1)", "GSCR(1,0,1,1,1)", "GSCR(1,1,0,0,0)"}},  // white, black
      {1, {"GSFAIS(1)", "GSCR(1,0,0,0,0)", "GSCR(1,1,1,1,1)"}},  // black, white
      {-7, {"GSFAIS(1)", "GSCR(1,0,0,0,0)", "GSCR(1,1,1,1,1)"}},
  };
  for (const Case& c : cases) {
    rec::reset();
    bfcrdf(c.k);
    EXPECT_EQ(rec::calls(), c.calls) << c.k;
  }
}

}  // namespace
}  // namespace kestrel
