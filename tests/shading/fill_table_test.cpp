// fillpatterns: the expanded table against the codes' rows, at the ends of
// rows and inside the lists.
#include "shading/fill_table.h"

#include <gtest/gtest.h>

namespace {

using kestrel::fillpatterns;

// One code's expected row in the fill table; fcolor is a colour index for solid codes and, where
// ftype is above 0, a dot density.
struct Entry {
  int code;
  int fcolor;
  int ftype;
  float fangle;
  float fspace;
};

// Codes at the ends of rows and inside lists, not every code; 420 is the one row whose spacing is
// 0.
const Entry kEntries[] = {
    {0, 0, -4, 0, 0.0025f},        {1, 1, 2, 0.5f, 0.0025f},
    {16, 16, 2, 0.5f, 0.0025f},    {17, 0, -4, 0, 0.0025f},
    {22, 2, -1, 47, 0.001f},       {24, 4, -1, 47, 0.001f},
    {27, 4, -1, 137, 0.001f},      {29, 6, -2, 47, 0.001f},
    {33, 4, -1, 0, 0.001f},        {35, 3, -1, 90, 0.001f},
    {37, 5, -2, 90, 0.001f},       {39, 6, -2, 0, 0.001f},
    {40, 4, -2, 0, 0.001f},        {41, 3, -1, 0, 0.001f},
    {42, 8, -2, 0, 0.001f},        {47, 0, -4, 0, 0.0025f},
    {48, 16, 2, 0.5f, 0.0025f},    {52, 16, 2, 0.5f, 0.0015f},
    {54, 13, 2, 0.5f, 0.00235f},   {61, 9, 2, 0.5f, 0.00185f},
    {64, 9, 2, 0.5f, 0.00125f},    {65, 1, -1, 45, 0.00075f},
    {77, 1, -1, 45, 0.000155f},    {79, 1, -1, 45, 0.000105f},
    {80, 1, -1, 45, 0.0001f},      {81, 1, -1, 135, 0.00075f},
    {96, 1, -1, 135, 0.0001f},     {97, 0, -4, 135, 0.0011f},
    {99, 0, -4, 135, 0.0009f},     {100, 2, 0, 0, 0.0025f},
    {135, 37, 0, 0, 0.0025f},      {136, 0, 0, 0, 0.0025f},
    {139, 0, 0, 0, 0.0025f},       {140, 42, 0, 0, 0.0025f},
    {199, 101, 0, 0, 0.0025f},     {200, 4, -4, 0, 0.0025f},
    {219, 23, -4, 0, 0.0025f},     {220, 4, -3, 0, 0.0025f},
    {234, 18, -3, 0, 0.0025f},     {235, 0, -4, 0, 0.0025f},
    {240, 4, -2, 0, 0.0025f},      {249, 13, -2, 0, 0.0025f},
    {250, 2, -1, 0, 0.0025f},      {255, 7, -1, 0, 0.0025f},
    {256, 17, 1, 0, 0.0018f},      {259, 17, 1, 0, 0.0015f},
    {260, 2, -1, 45, 0.0025f},     {265, 7, -1, 45, 0.0025f},
    {266, 17, 1, 0, 0.0014f},      {269, 17, 1, 0, 0.0011f},
    {270, 2, -1, 90, 0.0025f},     {277, 17, 1, 0, 0.0009f},
    {285, 7, -1, 135, 0.0025f},    {287, 17, 1, 0, 0.00055f},
    {290, 17, 1, 0, 0.0025f},      {293, 13, 1, 0, 0.0025f},
    {295, 1, 1, 0, 0.0025f},       {299, 17, 1, 0, 0.00025f},
    {301, 16, 1, 0, 0.0025f},      {306, 0, -4, 0, 0.0025f},
    {314, 9, 2, 0, 0.0025f},       {319, 0, -4, 0, 0.0025f},
    {322, 15, 3, 0, 0.0025f},      {330, 17, 4, 0, 0.0025f},
    {340, 17, 5, 0, 0.0025f},      {345, 1, 5, 0, 0.0025f},
    {349, 0, -4, 0, 0.0025f},      {350, 102, 0, 0, 0.0025f},
    {419, 171, 0, 0, 0.0025f},     {420, 0, 0, 0, 0},
};

TEST(FillTable, HoldsEachCodesFill) {
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(e.code);
    // The fill code itself is the index into each of the table's arrays, so they reach from code 0
    // through 420.
    const auto i = static_cast<size_t>(e.code);
    EXPECT_EQ(fillpatterns.fcolor[i], e.fcolor);
    EXPECT_EQ(fillpatterns.ftype[i], e.ftype);
    // Floats are compared exactly, so the table must hold the very same float literals.
    EXPECT_EQ(fillpatterns.fangle[i], e.fangle);
    EXPECT_EQ(fillpatterns.fspace[i], e.fspace);
  }
}

TEST(FillTable, SolidCodesFillWithTheirColourTableIndex) {
  for (int code = 100; code <= 199; ++code) {
    const auto i = static_cast<size_t>(code);
    EXPECT_EQ(fillpatterns.ftype[i], 0) << code;
    // Codes 136 to 139 are the black block, which fills with index 0 and not code minus 98.
    if (code < 136 || code > 139) {
      // For example, 100 gives index 2 and 199 gives 101, the range dfclrs defines.
      EXPECT_EQ(fillpatterns.fcolor[i], code - 98) << code;
    }
  }
  // The second range carries on from 101: 350 gives 102 and 419 gives 171.
  for (int code = 350; code <= 419; ++code)
    EXPECT_EQ(fillpatterns.fcolor[static_cast<size_t>(code)], code - 248) << code;
}

TEST(FillTable, EveryDotCodeHasADensityThatDraws) {
  for (int code = 0; code <= 420; ++code) {
    const auto i = static_cast<size_t>(code);
    // A positive type marks a dot fill, whose fcolor is setpat's density: 1 to 17 lays at least
    // one dot per quarter, while 0 and 18 leave the pattern empty.
    if (fillpatterns.ftype[i] > 0) {
      EXPECT_GE(fillpatterns.fcolor[i], 1) << code;
      EXPECT_LE(fillpatterns.fcolor[i], 17) << code;
    }
  }
}

}  // namespace
