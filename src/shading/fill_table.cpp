// The fill-code table, one row per range of codes, expanded at load into the
// four arrays of fillpatterns.
#include "shading/fill_table.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel {
namespace {

// FCOLOR of a row: either code - offset, or one value for the whole row, or
// one value per code in order.
struct Colour {
  bool from_code = false;
  int offset = 0;
  std::vector<int> values;
};
Colour code_minus(int offset) { return {true, offset, {}}; }
Colour colours(std::vector<int> values) { return {false, 0, std::move(values)}; }

struct FillRow {
  int first;
  int last;
  Colour fcolor;
  int ftype;
  float fangle;
  std::vector<float> fspace;  // one for the whole row, or one per code
};

const std::vector<float> kSpacings16 = {
    0.00075f, 0.0007f,  0.00065f, 0.0006f,   0.00055f, 0.0005f,
    0.00045f, 0.0004f,  0.00035f, 0.0003f,   0.00025f, 0.0002f,
    0.000155f, 0.00015f, 0.000105f, 0.0001f};

const std::vector<int> kDotSizes = {17, 16, 15, 13, 9, 1};

const std::vector<FillRow> kFillRows = {
    {0, 0, colours({0}), -4, 0.f, {0.0025f}},
    {1, 16, code_minus(0), 2, 0.5f, {0.0025f}},
    {17, 21, colours({0}), -4, 0.f, {0.0025f}},
    {22, 24, colours({2, 3, 4}), -1, 47.f, {0.001f}},
    {25, 27, colours({2, 3, 4}), -1, 137.f, {0.001f}},
    {28, 30, colours({4, 6, 8}), -2, 47.f, {0.001f}},
    {31, 33, colours({2, 3, 4}), -1, 0.f, {0.001f}},
    {34, 36, colours({2, 3, 4}), -1, 90.f, {0.001f}},
    {37, 37, colours({5}), -2, 90.f, {0.001f}},
    {38, 39, colours({5, 6}), -2, 0.f, {0.001f}},
    {40, 40, colours({4}), -2, 0.f, {0.001f}},
    {41, 41, colours({3}), -1, 0.f, {0.001f}},
    {42, 42, colours({8}), -2, 0.f, {0.001f}},
    {43, 47, colours({0}), -4, 0.f, {0.0025f}},
    {48, 52, colours({16}), 2, 0.5f,
     {0.0025f, 0.00225f, 0.002f, 0.00175f, 0.0015f}},
    {53, 57, colours({13}), 2, 0.5f,
     {0.0025f, 0.00235f, 0.0022f, 0.00205f, 0.0019f}},
    {58, 64, colours({9}), 2, 0.5f,
     {0.0025f, 0.0023f, 0.00205f, 0.00185f, 0.0017f, 0.0015f, 0.00125f}},
    {65, 80, colours({1}), -1, 45.f, kSpacings16},
    {81, 96, colours({1}), -1, 135.f, kSpacings16},
    {97, 99, colours({0}), -4, 135.f, {0.0011f, 0.001f, 0.0009f}},
    {100, 135, code_minus(98), 0, 0.f, {0.0025f}},
    // Black in the colour table, but their areas fill with the background.
    {136, 139, colours({0}), 0, 0.f, {0.0025f}},
    {140, 199, code_minus(98), 0, 0.f, {0.0025f}},
    {200, 219, code_minus(196), -4, 0.f, {0.0025f}},
    {220, 234, code_minus(216), -3, 0.f, {0.0025f}},
    {235, 239, colours({0}), -4, 0.f, {0.0025f}},
    {240, 249, code_minus(236), -2, 0.f, {0.0025f}},
    {250, 255, code_minus(248), -1, 0.f, {0.0025f}},
    {256, 259, colours({17}), 1, 0.f, {0.0018f, 0.0017f, 0.0016f, 0.0015f}},
    {260, 265, code_minus(258), -1, 45.f, {0.0025f}},
    // Density 17 like the dot families on either side: a density of 18
    // would leave the dot pattern empty and these codes would draw nothing.
    {266, 269, colours({17}), 1, 0.f, {0.0014f, 0.0013f, 0.0012f, 0.0011f}},
    {270, 275, code_minus(268), -1, 90.f, {0.0025f}},
    {276, 279, colours({17}), 1, 0.f, {0.001f, 0.0009f, 0.0008f, 0.0007f}},
    {280, 285, code_minus(278), -1, 135.f, {0.0025f}},
    {286, 289, colours({17}), 1, 0.f, {0.0006f, 0.00055f, 0.0005f, 0.00045f}},
    {290, 295, colours(kDotSizes), 1, 0.f, {0.0025f}},
    {296, 299, colours({17}), 1, 0.f, {0.0004f, 0.00035f, 0.0003f, 0.00025f}},
    {300, 305, colours(kDotSizes), 1, 0.f, {0.0025f}},
    {306, 309, colours({0}), -4, 0.f, {0.0025f}},
    {310, 315, colours(kDotSizes), 2, 0.f, {0.0025f}},
    {316, 319, colours({0}), -4, 0.f, {0.0025f}},
    {320, 325, colours(kDotSizes), 3, 0.f, {0.0025f}},
    {326, 329, colours({0}), -4, 0.f, {0.0025f}},
    {330, 335, colours(kDotSizes), 4, 0.f, {0.0025f}},
    {336, 339, colours({0}), -4, 0.f, {0.0025f}},
    {340, 345, colours(kDotSizes), 5, 0.f, {0.0025f}},
    {346, 349, colours({0}), -4, 0.f, {0.0025f}},
    {350, 419, code_minus(248), 0, 0.f, {0.0025f}},
    {420, 420, colours({0}), 0, 0.f, {0.f}},
};

[[noreturn]] void bad_row(const FillRow& row, const char* what) {
  throw std::logic_error("fill table row " + std::to_string(row.first) + "-" +
                         std::to_string(row.last) + ": " + what);
}

// A row's list holds one value for the whole row or one per code.
template <typename T>
T pick(const std::vector<T>& values, const FillRow& row, int code) {
  const auto n = static_cast<int>(values.size());
  if (n == 1) return values[0];
  if (n != row.last - row.first + 1) bad_row(row, "list length");
  return values[static_cast<size_t>(code - row.first)];
}

// The rows must cover every code once, in order.
Fillpatterns expand(const std::vector<FillRow>& rows) {
  Fillpatterns t;
  int next = kFirstFillCode;
  for (const FillRow& row : rows) {
    if (row.first != next || row.last < row.first) bad_row(row, "gap or overlap");
    for (int code = row.first; code <= row.last; ++code) {
      const auto i = static_cast<size_t>(code - kFirstFillCode);
      t.fcolor[i] = row.fcolor.from_code ? code - row.fcolor.offset
                                         : pick(row.fcolor.values, row, code);
      t.ftype[i] = row.ftype;
      t.fangle[i] = row.fangle;
      t.fspace[i] = pick(row.fspace, row, code);
    }
    next = row.last + 1;
  }
  if (next != kLastFillCode + 1) throw std::logic_error("fill table is short");
  return t;
}

}  // namespace

const Fillpatterns fillpatterns = expand(kFillRows);

}  // namespace kestrel
