// The recording binding: calls are logged exactly, and per-level CONPACK
// parameters are kept under the current "PAI" as the library keeps them.
#include "support/recording.h"

#include <gtest/gtest.h>

#include "graphics/ncarg.h"

namespace {

using ncarg::recording::calls;

// Each call is logged as one string, in call order, with reals in shortest form: 0.5 as 0.5,
// 1.0e38 as 1e+38.
TEST(RecordingBinding, LogsCallsWithTheirValues) {
  ncarg::recording::reset();
  ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", 2);
  ncarg::cpsetr("CLL - CONTOUR LINE LINE WIDTH", 0.5f);
  ncarg::cpsetc("CLD", "$'$'");
  ncarg::gslwsc(1.5f);
  ncarg::cpsetr("SPV", 1.0e38f);
  const std::vector<std::string> expected = {
      R"(CPSETI("PAI - PARAMETER ARRAY INDEX",2))",
      R"(CPSETR("CLL - CONTOUR LINE LINE WIDTH",0.5))",
      R"(CPSETC("CLD","$'$'"))",
      "GSLWSC(1.5)",
      R"(CPSETR("SPV",1e+38))",
  };
  EXPECT_EQ(calls(), expected);
}

TEST(RecordingBinding, KeepsPerLevelParametersUnderTheIndex) {
  ncarg::recording::reset();
  for (int i = 1; i <= 3; ++i) {
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    ncarg::cpsetr("CLV - CONTOUR LEVEL VALUES", 10.0f * static_cast<float>(i));
  }
  ncarg::cpseti("NCL", 3);
  ncarg::cpseti("PAI", 2);
  // Values are kept per PAI index, so setting PAI back to 2 reads back 20. The lookups use
  // different trailing text ("VALUE", the bare "NCL") from the settings and still find them.
  EXPECT_EQ(ncarg::cpgetr("CLV - CONTOUR LEVEL VALUE"), 20.0f);
  EXPECT_EQ(ncarg::cpgeti("NCL - NUMBER OF CONTOUR LEVELS"), 3);
  ncarg::recording::preset_cp_text("CTM", "H:B:1235:E:");
  // cpgetc pads the 11-character preset with blanks to the 30 characters asked for.
  EXPECT_EQ(ncarg::cpgetc("CTM", 30), "H:B:1235:E:                   ");
}

TEST(RecordingBinding, GqlwscAnswersTheLastLineWidth) {
  ncarg::recording::reset();
  ncarg::gslwsc(2.0f);
  // Both start at values that gqlwsc must overwrite, so the checks show that it wrote them.
  int err = -1;
  float w = 0;
  ncarg::gqlwsc(err, w);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(w, 2.0f);
}

}  // namespace
