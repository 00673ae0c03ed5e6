#include "shading/colour_table.h"

namespace kestrel {
namespace {

// Indices 52-171: twelve families of ten, each running from a pale tint
// through the full colour to a dark shade.
constexpr float kFamilyHue[12] = {0, 120, 240, 180, 300, 60, 30, 90, 150, 210, 270, 320};
constexpr float kFamilySat[10] = {0.25f, 0.40f, 0.55f, 0.70f, 0.85f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kFamilyVal[10] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.875f, 0.75f, 0.625f, 0.5f};

}  // namespace

Hsv colour_table_entry(int c) {
  if (c <= 37) return {10.0f * static_cast<float>(c - 2), 1.0f, 1.0f};
  if (c <= 41) return {0.0f, 0.0f, 0.0f};  // black
  if (c <= 51)                             // grey scale
    return {0.0f, 0.0f, 1.0f - 0.1f * static_cast<float>(c - 42)};
  const int family = (c - 52) / 10;
  const int position = (c - 52) % 10;
  return {kFamilyHue[family], kFamilySat[position], kFamilyVal[position]};
}

int colour_index_of_code(int code) {
  if (code >= 100 && code <= 199) return code - 98;
  if (code >= 350 && code <= 419) return code - 248;
  return 0;
}

}  // namespace kestrel
