// dfclrs: background, foreground, solid style, and the table colour of every
// colour code of the plot, and of nothing else.
#include "shading/dfclrs.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "support/recording.h"
#include "shading/recorded_call.h"

namespace {

using kestrel::dfclrs;
using kestrel::colour_index_of_code;

using ncarg::recording::calls;
using shading_test::calls_named;

struct ColourCase {
  int code;
  int index;
  float h, s, v;  // the table entry handed to HSVRGB
  float r, g, b;  // what GSCR receives
};

// Codes across the table: pure hues, the black block, the grey scale, the
// first and last positions of the families.
const ColourCase kColourCases[] = {
    {100, 2, 0, 1, 1, 1, 0, 0},                   // hue 0: pure red
    {112, 14, 120, 1, 1, 0, 1, 0},                // hue 120: green
    {135, 37, 350, 1, 1, 1, 0, 1.0f / 6.0f},      // last of the hue circle
    {136, 38, 0, 0, 0, 0, 0, 0},                  // black
    {139, 41, 0, 0, 0, 0, 0, 0},                  // black
    {140, 42, 0, 0, 1, 1, 1, 1},                  // grey scale: white
    {145, 47, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f},      // grey scale: half
    {149, 51, 0, 0, 0.1f, 0.1f, 0.1f, 0.1f},      // grey scale: darkest
    {150, 52, 0, 0.25f, 1, 1, 0.75f, 0.75f},      // family hue 0, pale
    {160, 62, 120, 0.25f, 1, 0.75f, 1, 0.75f},    // family hue 120, pale
    {176, 78, 240, 1, 0.875f, 0, 0, 0.875f},      // family hue 240, position 7
    {199, 101, 300, 1, 0.5f, 0.5f, 0, 0.5f},      // family hue 300, darkest
    {350, 102, 60, 0.25f, 1, 1, 1, 0.75f},        // family hue 60, pale
    {364, 116, 30, 0.85f, 1, 1, 0.575f, 0.15f},   // family hue 30, position 5
    {419, 171, 320, 1, 0.5f, 0.5f, 0, 1.0f / 3.0f},  // family hue 320, darkest
};

TEST(Dfclrs, SetsEachColourCodeToItsTableEntry) {
  for (const ColourCase& c : kColourCases) {
    SCOPED_TRACE(c.code);
    ncarg::recording::reset();
    std::array<int, 28> ipat{};
    ipat[0] = c.code;
    dfclrs(-1, ipat);
    const auto hsv = calls_named(calls(), "HSVRGB");
    ASSERT_EQ(hsv.size(), 1u);
    EXPECT_NEAR(hsv[0].real(0), c.h, 1e-6);
    EXPECT_NEAR(hsv[0].real(1), c.s, 1e-6);
    EXPECT_NEAR(hsv[0].real(2), c.v, 1e-6);
    const auto gscr = calls_named(calls(), "GSCR");
    ASSERT_EQ(gscr.size(), 3u);
    EXPECT_EQ(gscr[2].integer(0), 1);
    EXPECT_EQ(gscr[2].integer(1), c.index);
    EXPECT_NEAR(gscr[2].real(2), c.r, 1e-6);
    EXPECT_NEAR(gscr[2].real(3), c.g, 1e-6);
    EXPECT_NEAR(gscr[2].real(4), c.b, 1e-6);
  }
}

TEST(Dfclrs, DefinesOnlyTheIndicesThePlotsCodesName) {
  ncarg::recording::reset();
  std::array<int, 28> ipat{};
  const int codes[] = {100, 136, 199, 350, 419, 200, 420};
  for (size_t k = 0; k < std::size(codes); ++k) ipat[k] = codes[k];
  ipat[7] = 150;  // beyond the bands in use: not examined
  dfclrs(-7, ipat);
  // Background and foreground, and the colour of each colour code; codes
  // 200 and 420 are patterns and define no colour.
  const std::map<int, std::array<float, 3>> expected = {
      {0, {1, 1, 1}},     {1, {0, 0, 0}},          {2, {1, 0, 0}},
      {38, {0, 0, 0}},    {101, {0.5f, 0, 0.5f}},  {102, {1, 1, 0.75f}},
  };
  auto table = ncarg::recording::colour_table();
  ASSERT_EQ(table.count(171), 1u);
  EXPECT_FLOAT_EQ(table[171][0], 0.5f);
  EXPECT_FLOAT_EQ(table[171][1], 0);
  EXPECT_NEAR(table[171][2], 1.0f / 3.0f, 1e-6);
  table.erase(171);
  EXPECT_EQ(table, expected);
  EXPECT_EQ(ncarg::recording::fill_area_style(), 1);
}

TEST(Dfclrs, ABandCountBeyondTheRecordExaminesOnlyItsEntries) {
  ncarg::recording::reset();
  std::array<int, 28> ipat;
  ipat.fill(100);
  dfclrs(-40, ipat);
  EXPECT_EQ(calls_named(calls(), "GSCR").size(), 2u + 28u);
}

TEST(ColourIndexOfCode, NamesIndicesOnlyForTheTwoColourRanges) {
  const std::pair<int, int> cases[] = {{99, 0},    {100, 2},   {199, 101},
                                       {200, 0},   {349, 0},   {350, 102},
                                       {419, 171}, {420, 0},   {-100, 0}};
  for (auto [code, index] : cases) EXPECT_EQ(colour_index_of_code(code), index) << code;
}

}  // namespace
