// The fixed colour table of the colour fill codes, by colour index.
#pragma once

namespace kestrel {

struct Hsv {
  float h, s, v;  // hue in degrees, saturation and value from 0 to 1
};

inline constexpr int kFirstColourIndex = 2;
inline constexpr int kLastColourIndex = 171;

// Entry c of ZCLRS, for a colour index c from 2 to 171: the full hues, black,
// the grey scale and the twelve families of ten.
Hsv colour_table_entry(int c);

// The colour index a code names directly: code - 98 for 100-199, code - 248
// for 350-419; 0 for any other code.
int colour_index_of_code(int code);

}  // namespace kestrel
