/*
 * Tests lstrbeg and lstrend, which give the 1-based positions of the first and last non-blank
 * characters, and trimmed, which keeps what lies between.
 */
#include "io/text.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct TextCase {
  const char* text;
  int beg, end;
  const char* trimmed;
};

TEST(TextHelpers, FirstAndLastNonBlank) {
  // Five blanks give 6 and 1, an empty text 1 and 0; trimmed is empty either way.
  const TextCase cases[] = {
      {"  AB ", 3, 4, "AB"},
      {"     ", 6, 1, ""},
      {"X", 1, 1, "X"},
      {"", 1, 0, ""},
      {"A   B", 1, 5, "A   B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lstrbeg(c.text), c.beg);
    EXPECT_EQ(lstrend(c.text), c.end);
    EXPECT_EQ(trimmed(c.text), c.trimmed);
  }
}

TEST(TextHelpers, OnlyTheBlankCountsAsBlank) {
  // Only the space counts as blank: NUL and tab do not.
  EXPECT_EQ(lstrbeg(std::string_view("\0 A", 3)), 1);
  EXPECT_EQ(lstrend("A\t"), 2);
}

}  // namespace
}  // namespace kestrel
