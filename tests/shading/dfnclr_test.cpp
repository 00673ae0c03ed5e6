// dfnclr and setpat: the SOFTFILL settings of each kind of fill code, the
// dot patterns, and what one branch leaves in force for the next.
#include "shading/dfnclr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording.h"
#include "shading/fillco.h"
#include "shading/setpat.h"

namespace {

using kestrel::dfnclr;
using kestrel::Fillco;
using ncarg::recording::calls;

// 64 digits, the first index fastest: column j of the pattern is digits
// 8(j-1) .. 8(j-1)+7.
const std::string kDensity5 =
    "11111111010101011111111101010101"
    "11111111010101011111111101010101";
const std::string kDensity17 = "1" + std::string(63, '0');

struct CodeCase {
  int code;
  int ici;
  std::vector<std::string> calls;
};

const CodeCase kCodeCases[] = {
    {120, 22,  // solid colour
     {R"(SFSETI("DO - NO DOT FILL",0))", R"(SFSETR("AN",0))",
      R"(SFSETR("SP",0.0025))", R"(SFSETI("TY",0))"}},
    {137, 0,  // solid in the background colour
     {R"(SFSETI("DO - NO DOT FILL",0))", R"(SFSETR("AN",0))",
      R"(SFSETR("SP",0.0025))", R"(SFSETI("TY",0))"}},
    {0, 0,  // blank: pattern of intensity 0
     {R"(SFSETI("DO - NO DOT FILL",0))", R"(SFSETR("AN",0))",
      R"(SFSETR("SP",0.0025))", R"(SFSETI("TY",-4))"}},
    {28, 4,  // cross hatch
     {R"(SFSETI("DO - NO DOT FILL",0))", R"(SFSETR("AN",47))",
      R"(SFSETR("SP",0.001))", R"(SFSETI("TY",-2))"}},
    {5, 5,  // dots of density 5
     {"GSCLIP(1)", "SFSETP(\"" + kDensity5 + "\")",
      R"(SFSETI("DO - DOT FILL",1))", R"(SFSETR("AN",0.5))",
      R"(SFSETR("SP",0.0025))", R"(SFSETI("TY",1))", R"(SFSETI("CH",-2))"}},
    {290, 17,
     {"GSCLIP(1)", "SFSETP(\"" + kDensity17 + "\")",
      R"(SFSETI("DO - DOT FILL",1))", R"(SFSETR("AN",0))",
      R"(SFSETR("SP",0.0025))", R"(SFSETI("TY",1))", R"(SFSETI("CH",-1))"}},
    {340, 17,
     {"GSCLIP(1)", "SFSETP(\"" + kDensity17 + "\")",
      R"(SFSETI("DO - DOT FILL",1))", R"(SFSETR("AN",0))",
      R"(SFSETR("SP",0.0025))", R"(SFSETI("TY",1))", R"(SFSETI("CH",-5))"}},
    {267, 17,  // density 17 like its neighbours, so it draws dots
     {"GSCLIP(1)", "SFSETP(\"" + kDensity17 + "\")",
      R"(SFSETI("DO - DOT FILL",1))", R"(SFSETR("AN",0))",
      R"(SFSETR("SP",0.0013))", R"(SFSETI("TY",1))", R"(SFSETI("CH",-1))"}},
    // Outside the table: the blank settings, nothing drawn.
    {421, 0,
     {R"(SFSETI("DO - NO DOT FILL",0))", R"(SFSETR("AN",0))",
      R"(SFSETR("SP",0.0025))", R"(SFSETI("TY",-4))"}},
    {-3, 0,
     {R"(SFSETI("DO - NO DOT FILL",0))", R"(SFSETR("AN",0))",
      R"(SFSETR("SP",0.0025))", R"(SFSETI("TY",-4))"}},
};

TEST(Dfnclr, SetsSoftfillForEachKindOfCode) {
  Fillco fillco;
  for (const CodeCase& c : kCodeCases) {
    SCOPED_TRACE(c.code);
    ncarg::recording::reset();
    int ici = -99;
    dfnclr(fillco, c.code, ici);
    EXPECT_EQ(ici, c.ici);
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST(Dfnclr, ALineCodeLeavesTheDotSettingsOfTheLastDotCode) {
  ncarg::recording::reset();
  Fillco fillco;
  int ici = 0;
  dfnclr(fillco, 340, ici);
  ncarg::recording::take();
  dfnclr(fillco, 120, ici);
  // "CH", clipping and the pattern handed to SOFTFILL are not touched ...
  for (const std::string& line : calls()) {
    EXPECT_EQ(line.find("CH"), std::string::npos) << line;
    EXPECT_EQ(line.find("GSCLIP"), std::string::npos) << line;
    EXPECT_EQ(line.find("SFSETP"), std::string::npos) << line;
  }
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
