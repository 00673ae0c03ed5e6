/*
 * Checks free_form, which turns a list of text, integer and real items into one line starting with
 * a blank; each case pairs the items with the exact text expected.
 */
#include <gtest/gtest.h>

#include "io/free_form.h"
#include "io/layout.h"

namespace kestrel {
namespace {

struct FreeCase {
  Values items;
  const char* expected;
};

TEST(FreeForm, Lines) {
  // Reals stay in fixed form while the integer part fits, so 1234567 is fixed but 12345678
  // switches to exponent form; an empty item list still yields the single blank.
  const FreeCase cases[] = {
      {{std::string_view("NO LABELS")}, " NO LABELS"},
      {{std::string_view("TOO MANY CONTOUR LEVELS, NPATS="), 29},
       " TOO MANY CONTOUR LEVELS, NPATS=          29"},
      {{-7}, "           -7"},
      {{12.5f}, "    12.50000    "},
      {{-3.0f}, "   -3.000000    "},
      {{0.1f}, "   0.1000000    "},
      {{1234567.0f}, "    1234567.    "},
      {{12345678.0f}, "   0.1234568E+08"},
      {{1.0e38f}, "   0.1000000E+39"},
      {{0.0f}, "    0.000000    "},
      {{0.5}, "   0.5000000    "},  // a double item
      {{std::string_view("A"), 1, 2.0f, std::string_view("B")},
       " A           1   2.000000    B"},
      {{}, " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(free_form(c.items), c.expected);
  }
}

}  // namespace
}  // namespace kestrel
