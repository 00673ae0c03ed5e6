#include "driver/shortn.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace kestrel {
namespace {

// An axis title as card 2 leaves it: 20 characters read, positions 21-23
// holding character code 0 until the first shortn.
std::array<char, 23> axis_title(const std::string& first20, char tail = '\0') {
  std::array<char, 23> c{};
  c.fill(tail);
  for (std::size_t i = 0; i < 20; ++i) c[i] = i < first20.size() ? first20[i] : ' ';
  return c;
}

std::string text(const std::array<char, 23>& c) { return std::string(c.data(), c.size()); }

struct Case {
  const char* name;
  std::string in;  // columns 1-20
  int nout;
  std::string out;  // all 23 positions
};

TEST(Shortn, AxisTitles) {
  const Case cases[] = {
      {"text in columns 3-13", "  TIME (DAYS)       ", 14,
       "'K'TIME (DAYS)         "},
      {"all blank, code 0 at 21-23", "                    ", 4,
       "'K'                    "},
      {"apostrophe: no prefix", "  DAY'S END         ", 9,
       "DAY'S END              "},
      {"20 characters fill the room", "ABCDEFGHIJKLMNOPQRST", 23,
       "'K'ABCDEFGHIJKLMNOPQRST"},
      {"one character", "         X          ", 4, "'K'X                   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = axis_title(c.in);
    EXPECT_EQ(shortn(t, true, true), c.nout);
    EXPECT_EQ(text(t), c.out);
  }
}

TEST(Shortn, WhatTheLastCallLeftAtTheEndIsTakenAsText) {
  // A 20-character title leaves its last three characters in 21-23; an
  // all-blank title on the next plot then starts there and gets only the
  // prefix.
  auto t = axis_title("ABCDEFGHIJKLMNOPQRST");
  shortn(t, true, true);
  for (std::size_t i = 0; i < 20; ++i) t[i] = ' ';
  EXPECT_EQ(shortn(t, true, true), 4);
  EXPECT_EQ(text(t), "'K'                    ");
}

TEST(Shortn, WithoutLeadAndTrailKeepsTheBlanks) {
  auto t = axis_title("  AB", ' ');
  EXPECT_EQ(shortn(t, false, false), 23);
  EXPECT_EQ(text(t), "'K'  AB                ");
}

TEST(Shortn, EightyCharacterTitle) {
  std::array<char, 83> t{};
  for (std::size_t i = 0; i < 80; ++i) t[i] = static_cast<char>('A' + i % 26);
  const std::string body(t.data(), 80);
  EXPECT_EQ(shortn(t, true, true), 83);
  EXPECT_EQ(std::string(t.data(), 83), "'K'" + body);
}

TEST(Shortn, RefusesLengthsItCannotHold) {
  std::array<char, 84> big{};
  std::array<char, 3> small{};
  EXPECT_THROW(shortn(big, true, true), std::invalid_argument);
  EXPECT_THROW(shortn(small, true, true), std::invalid_argument);
}

}  // namespace
}  // namespace kestrel
