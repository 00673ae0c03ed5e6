// dfnclr and setpat: the SOFTFILL settings of each kind of fill code, the
// dot patterns, and what one branch leaves in force for the next.
#include "shading/dfnclr.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/recording.h"
#include "shading/fillco.h"
#include "shading/setpat.h"

namespace {

using kestrel::dfnclr;
using kestrel::Fillco;

// 64 digits, the first index fastest: column j of the pattern is digits
// 8(j-1) .. 8(j-1)+7.
const std::string kDensity5 =
    "11111111010101011111111101010101"
    "11111111010101011111111101010101";
const std::string kDensity17 = "1" + std::string(63, '0');

using ncarg::recording::SoftfillState;

// SOFTFILL as a hatch, line pattern or solid fill leaves it: dots off.
SoftfillState line_fill(float an, float sp, int ty) {
  return {{{"DO", 0}, {"TY", ty}}, {{"AN", an}, {"SP", sp}}, "", std::nullopt};
}
// ... and as a dot fill: the density's pattern, clipped, "CH" the code's.
SoftfillState dot_fill(const std::string& pattern, float an, float sp, int ch) {
  return {{{"DO", 1}, {"TY", 1}, {"CH", ch}}, {{"AN", an}, {"SP", sp}}, pattern, 1};
}

struct CodeCase {
  int code;
  int ici;
  SoftfillState softfill;
};

const CodeCase kCodeCases[] = {
    {120, 22, line_fill(0, 0.0025f, 0)},             // solid colour
    {137, 0, line_fill(0, 0.0025f, 0)},              // solid in the background colour
    {0, 0, line_fill(0, 0.0025f, -4)},               // blank: pattern of intensity 0
    {28, 4, line_fill(47, 0.001f, -2)},              // cross hatch
    {5, 5, dot_fill(kDensity5, 0.5f, 0.0025f, -2)},  // dots of density 5
    {290, 17, dot_fill(kDensity17, 0, 0.0025f, -1)},
    {340, 17, dot_fill(kDensity17, 0, 0.0025f, -5)},
    // Density 17 like its neighbours, so it draws dots.
    {267, 17, dot_fill(kDensity17, 0, 0.0013f, -1)},
    // Outside the table: the blank settings, nothing drawn.
    {421, 0, line_fill(0, 0.0025f, -4)},
    {-3, 0, line_fill(0, 0.0025f, -4)},
};

TEST(Dfnclr, SetsSoftfillForEachKindOfCode) {
  Fillco fillco;
  for (const CodeCase& c : kCodeCases) {
    SCOPED_TRACE(c.code);
    ncarg::recording::reset();
    int ici = -99;
    dfnclr(fillco, c.code, ici);
    EXPECT_EQ(ici, c.ici);
    EXPECT_EQ(ncarg::recording::softfill(), c.softfill);
  }
}

TEST(Dfnclr, ALineCodeLeavesTheDotSettingsOfTheLastDotCode) {
  ncarg::recording::reset();
  Fillco fillco;
  int ici = 0;
  dfnclr(fillco, 340, ici);
  dfnclr(fillco, 120, ici);
  // "CH", clipping and the pattern handed to SOFTFILL stay those of 340 ...
  SoftfillState expected = line_fill(0, 0.0025f, 0);
  expected.ints["CH"] = -5;
  expected.pattern = kDensity17;
  expected.clipping = 1;
  EXPECT_EQ(ncarg::recording::softfill(), expected);
  // ... while the program's own pattern is back to all dots.
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) EXPECT_EQ(fillco.at(i, j), 1);
}

// The dot pattern as the 64 digits SFSETP receives.
std::string pattern_digits(const Fillco& fillco) {
  std::string s;
  for (int j = 1; j <= 8; ++j)
    for (int i = 1; i <= 8; ++i) s += static_cast<char>('0' + fillco.at(i, j));
  return s;
}

struct DensityCase {
  int ndens;
  std::string digits;
};

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

TEST(Setpat, LaysDotsInTheFixedOrderInEachQuarter) {
  const DensityCase cases[] = {
      {1, std::string(64, '1')},
      {5, kDensity5},
      // Four cells per quarter: (1,1), (3,3), (3,1), (1,3).
      {13, repeat("10101010000000001010101000000000", 2)},
      {16, repeat("10001000" + std::string(24, '0'), 2)},
      {17, kDensity17},
      {18, std::string(64, '0')},
      {0, std::string(64, '0')},
      {-1, std::string(64, '0')},
  };
  Fillco fillco;
  for (const DensityCase& c : cases) {
    SCOPED_TRACE(c.ndens);
    fillco.fill(1);
    kestrel::setpat(fillco, c.ndens);
    EXPECT_EQ(pattern_digits(fillco), c.digits);
  }
}

TEST(Setpat, DensityKSetsSeventeenMinusKCellsPerQuarter) {
  Fillco fillco;
  for (int ndens = 1; ndens <= 16; ++ndens) {
    kestrel::setpat(fillco, ndens);
    int quarter = 0, total = 0;
    for (int i = 1; i <= 8; ++i)
      for (int j = 1; j <= 8; ++j) {
        total += fillco.at(i, j);
        if (i <= 4 && j <= 4) quarter += fillco.at(i, j);
      }
    EXPECT_EQ(quarter, 17 - ndens) << ndens;
    EXPECT_EQ(total, 4 * (17 - ndens)) << ndens;
  }
}

}  // namespace
