// The text of a contour level: its line label and its legend label.
#include <gtest/gtest.h>

#include <cmath>

#include "contour/level_label.h"

namespace kestrel {
namespace {

struct LabelCase {
  float v;
  const char* label;
};

TEST(LevelLabel, FewestDecimalsOrExponentForm) {
  const LabelCase cases[] = {
      {0.5f, "0.5"},
      {2.25f, "2.25"},
      {1.125f, "1.125"},
      {3.0f, "3"},
      {-3.0f, "-3"},
      {0.0f, "0"},
      {0.0000004f, "0"},
      {-0.000001f, "0"},  // within the zero tolerance
      {12000.0f, "1.2E+04"},
      {0.0004f, "4.0E-04"},
      {-0.0005f, "-5.0E-04"},
      {1234567.0f, "1.2E+06"},
      {9999.0f, "9999"},
      {9999.5f, "1.0E+04"},  // above 9999
      {0.001f, "0.001"},     // the lower limit itself keeps F form
      {-7.5f, "-7.5"},
      {-10.0f, "-10"},
      {0.1f, "0.1"},          // binary 0.1 counts one decimal
      {12.34f, "12.34"},
      {1000.125f, "1000.125"},
      {-999.999f, "-999.999"},
      {2.0004f, "2"},         // the fourth decimal is not looked at
      {-1234.5f, "******"},   // needs seven columns under F6.1
      {-1234.25f, "*******"}, // F7.2 too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v);
    EXPECT_EQ(level_label(c.v), c.label);
  }
}

// The line label and the legend label are one text: the legend's keeps its
// blanks. A NaN level (a card field that reads as one) takes the exponent
// form in both; the legend once converted it to an integer.
TEST(LevelLabel, LegendLabelIsTheSameTextPadded) {
  for (float v : {0.5f, -3.0f, 0.0f, 12000.0f, 0.001f, -1234.5f, 9999.0f}) {
    SCOPED_TRACE(testing::Message() << v);
    EXPECT_EQ(legend_label(v).size(), 10u);
    EXPECT_EQ(legend_label(v), level_text(v));
    EXPECT_EQ(level_label(v), std::string(legend_label(v)).substr(
                                  legend_label(v).find_first_not_of(' '),
                                  legend_label(v).find_last_not_of(' ') + 1 -
                                      legend_label(v).find_first_not_of(' ')));
  }
  EXPECT_EQ(legend_label(std::nanf("")), level_text(std::nanf("")));
  EXPECT_EQ(legend_label(std::nanf("")).size(), 10u);
}

}  // namespace
}  // namespace kestrel
