// cpchhl through the recording binding: the value of a high or low
// rewritten with the program's formats, centred under the letter and
// lowered clear of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contour/cpchhl.h"
#include "contour/hooks.h"
#include "support/recording.h"

namespace kestrel {
namespace {

using ncarg::recording::calls;

// PLOTCHAR's digitization: principal width and height, indexical width and
// height, the subscript's drop (the library's defaults 16, 21, 12, 13, 10).
struct Digitization {
  int pw = 16, ph = 21, iw = 12, ih = 13, ps = 10;
};

std::vector<std::string> run_hook(int iflg, int pw, const char* ctm, float zdv,
                                  Digitization d = {}) {
  ncarg::recording::reset();
  ncarg::recording::preset_pc_int("PW", pw);
  ncarg::recording::preset_pc_int("PH", d.ph);
  ncarg::recording::preset_pc_int("IW", d.iw);
  ncarg::recording::preset_pc_int("IH", d.ih);
  ncarg::recording::preset_pc_int("PS", d.ps);
  ncarg::recording::preset_cp_text("CTM", ctm);
  ncarg::recording::preset_cp_real("ZDV", zdv);
  cpchhl(iflg);
  return calls();
}

std::string padded(std::string s, std::size_t n = 30) {
  s.resize(n, ' ');
  return s;
}

TEST(Cpchhl, SplicesValueAndOffsetIntoTheLabelText) {
  const auto log = run_hook(1, 16, "H:B:1235:E:", 1234.7f);
  // Back 8 + 4 x 6 units to centre four indexical digits under the letter,
  // down 7 units of overlap and a quarter of the digits' height.
  const std::vector<std::string> expected = {
      R"(PCGETI("PW - Digitized principal width"))",
      R"(PCGETI("PH - Digitized principal height"))",
      R"(PCGETI("IW - Digitized indexical width"))",
      R"(PCGETI("IH - Digitized indexical height"))",
      R"(PCGETI("PS - Principal subscript offset"))",
      R"(PCSETI("CS - Constant-spacing flag",1))",
      R"(CPGETC("CTM"))",
      R"(CPGETR("ZDV - Z DATA VALUE"))",
      "CPSETC(\"CTM\",\"" + padded("H:BH-32V-11:1235:E:") + "\")",
  };
  EXPECT_EQ(log, expected);
  // "CS" is left on.
  EXPECT_EQ(ncarg::pcgeti("CS"), 1);
}

struct HighLowCase {
  float z;
  int pw;
  const char* text;  // the new "CTM" without its padding
};

TEST(Cpchhl, FormatsTheValueByItsMagnitude) {
  const HighLowCase cases[] = {
      {56.78f, 16, "H:BH-32V-11:56.8:E:"},
      {5.678f, 16, "H:BH-32V-11:5.68:E:"},
      {0.5678f, 16, "H:BH-32V-11:0.57:E:"},
      {0.001234f, 16, "H:BH-56V-11:0.12E-02:E:"},
      {123456.0f, 16, "H:BH-56V-11:0.12E+06:E:"},
      {-12345.0f, 16, "H:BH-56V-11:-.12E+05:E:"},
      {999.6f, 16, "H:BH-32V-11:1000:E:"},     // still fits I4
      {-999.6f, 16, "H:BH-32V-11:****:E:"},    // -1000 does not
      {-1234.5f, 16, "H:BH-38V-11:-1235:E:"},  // halves away from zero
      {150.0f, 10, "H:BH-23V-11:150:E:"},
      {7.0f, 15, "H:BH-31V-11:7.00:E:"},       // -31.5 toward zero
      {-0.005f, 16, "H:BH-56V-11:-.50E-02:E:"},
      {10000.0f, 16, "H:BH-56V-11:0.10E+05:E:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z);
    const auto log = run_hook(7, c.pw, "H:B:1235:E:", c.z);
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log.back(), "CPSETC(\"CTM\",\"" + padded(c.text) + "\")");
  }
}

TEST(Cpchhl, ShortAndLongTemplates) {
  // The last three characters end at the text's last non-blank.
  auto log = run_hook(3, 16, "L:B:2:E:", 2.0f);
  EXPECT_EQ(log.back(), "CPSETC(\"CTM\",\"" + padded("L:BH-32V-11:2.00:E:") + "\")");
  // An all-blank text: its "last three" are position 1 alone.
  log = run_hook(5, 16, "", 2.0f);
  EXPECT_EQ(log.back(), "CPSETC(\"CTM\",\"" + padded("   H-32V-11:2.00 ") + "\")");
  // A text longer than 30 is cut first: its last three are 28 to 30.
  log = run_hook(1, 16, "H:B:12345678901234567890:E:XYZW", 0.001234f);
  EXPECT_EQ(log.back(),
            "CPSETC(\"CTM\",\"" + padded("H:BH-56V-11:0.12E-02XYZ") + "\")");
}

TEST(Cpchhl, MovesFollowTheDigitization) {
  // The value's overlap with the letter is PH/2 - PS + IH/2; a drop of the
  // subscript that clears the letter leaves only the quarter-height gap.
  const struct {
    Digitization d;
    const char* text;
  } cases[] = {
      {{}, "H:BH-32V-11:56.8:E:"},
      {{16, 21, 16, 21, 10}, "H:BH-40V-17:56.8:E:"},  // digits as large as the letter
      {{16, 21, 12, 13, 30}, "H:BH-32V-4:56.8:E:"},   // a drop that clears it already
      {{20, 30, 10, 20, 10}, "H:BH-30V-20:56.8:E:"},
  };
  for (const auto& c : cases) {
    const auto log = run_hook(1, c.d.pw, "H:B:56.8:E:", 56.78f, c.d);
    EXPECT_EQ(log.back(), "CPSETC(\"CTM\",\"" + padded(c.text) + "\")") << c.text;
  }
}

TEST(Cpchhl, OtherFlagsTouchNothing) {
  for (int flag : {0, 2, 4, 6, 8, 9, -1, -3, -5, -7}) {
    SCOPED_TRACE(flag);
    ncarg::recording::reset();
    cpchhl(flag);
    EXPECT_TRUE(calls().empty());
  }
}

}  // namespace
}  // namespace kestrel
