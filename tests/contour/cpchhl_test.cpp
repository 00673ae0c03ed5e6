// cpchhl through the recording binding: the value of a high or low
// rewritten with the program's formats, centred under the letter and
// lowered clear of it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "contour/cpchhl.h"
#include "contour/hooks.h"
#include "support/recording.h"

namespace kestrel {
namespace {

// PLOTCHAR's digitization: principal width and height, indexical width and
// height, the subscript's drop (the library's defaults 16, 21, 12, 13, 10).
struct Digitization {
  int pw = 16, ph = 21, iw = 12, ih = 13, ps = 10;
};

// The hook under PLOTCHAR's digitization `d` (its principal width `pw`)
// with CONPACK's text "CTM" and value "ZDV" as it would hand them over.
void run_hook(int iflg, int pw, const char* ctm, float zdv, Digitization d = {}) {
  ncarg::recording::reset();
  ncarg::recording::preset_pc_int("PW", pw);
  ncarg::recording::preset_pc_int("PH", d.ph);
  ncarg::recording::preset_pc_int("IW", d.iw);
  ncarg::recording::preset_pc_int("IH", d.ih);
  ncarg::recording::preset_pc_int("PS", d.ps);
  ncarg::recording::preset_pc_int("CS", 0);  // the library's: proportional spacing
  ncarg::recording::preset_cp_text("CTM", ctm);
  ncarg::recording::preset_cp_real("ZDV", zdv);
  cpchhl(iflg);
}

// The label text CONPACK holds afterwards, exactly as set: 30 characters.
std::string label_text() { return ncarg::recording::conpack().text("CTM").value_or("(none)"); }

std::string padded(std::string s, std::size_t n = 30) {
  s.resize(n, ' ');
  return s;
}

TEST(Cpchhl, SplicesValueAndOffsetIntoTheLabelText) {
  run_hook(1, 16, "H:B:1235:E:", 1234.7f);
  // Back 8 + 4 x 6 units to centre four indexical digits under the letter,
  // down 7 units of overlap and a quarter of the digits' height.
  EXPECT_EQ(label_text(), padded("H:BH-32V-11:1235:E:"));
  // "CS" is left on; the value CONPACK passed is not changed.
  EXPECT_EQ(ncarg::pcgeti("CS"), 1);
  EXPECT_EQ(ncarg::cpgetr("ZDV"), 1234.7f);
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
    run_hook(7, c.pw, "H:B:1235:E:", c.z);
    EXPECT_EQ(label_text(), padded(c.text));
    EXPECT_EQ(ncarg::pcgeti("CS"), 1);
  }
}

TEST(Cpchhl, ShortAndLongTemplates) {
  const struct {
    const char* what;
    const char* ctm;
    float z;
    const char* text;
  } cases[] = {
      // The last three characters end at the text's last non-blank.
      {"short", "L:B:2:E:", 2.0f, "L:BH-32V-11:2.00:E:"},
      // An all-blank text: its "last three" are position 1 alone.
      {"all blank", "", 2.0f, "   H-32V-11:2.00 "},
      // A text longer than 30 is cut first: its last three are 28 to 30.
      {"longer than 30", "H:B:12345678901234567890:E:XYZW", 0.001234f, "H:BH-56V-11:0.12E-02XYZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run_hook(3, 16, c.ctm, c.z);
    EXPECT_EQ(label_text(), padded(c.text));
  }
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
    run_hook(1, c.d.pw, "H:B:56.8:E:", 56.78f, c.d);
    EXPECT_EQ(label_text(), padded(c.text)) << c.text;
  }
}

// Before CONPACK places a high or low, after it draws one, and for the
// other flags, the hook leaves the text, the value and "CS" as they were.
TEST(Cpchhl, OtherFlagsTouchNothing) {
  for (int flag : {0, 2, 4, 6, 8, 9, -1, -3, -5, -7}) {
    SCOPED_TRACE(flag);
    run_hook(flag, 16, "H:B:1235:E:", 1234.7f);
    EXPECT_EQ(label_text(), "H:B:1235:E:");
    EXPECT_EQ(ncarg::pcgeti("CS"), 0);
    EXPECT_EQ(ncarg::cpgetr("ZDV"), 1234.7f);
  }
}

}  // namespace
}  // namespace kestrel
