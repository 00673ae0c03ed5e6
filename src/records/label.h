// The 8-word record label as the reader holds it in IBUF(1..8), and the
// label check that turns it into counts.
#pragma once

#include <cstdint>
#include <string>

#include "io/layout.h"

namespace kestrel {

// 0-based places of the label words in IBUF.
enum LabelWord : int {
  kKind = 0,   // KIND, four characters in text order
  kStep = 1,   // STEP
  kName = 2,   // NAME, four characters in text order
  kLevel = 3,  // LEVEL
  kLx = 4,     // LX: values (complex values for SPEC, FOUR) per row
  kLy = 5,     // LY: rows
  kKhem = 6,   // KHEM
  kNpack = 7,  // NPACK: packing density, its absolute value counts
};
constexpr int kLabelWords = 8;
// Host words of a label record body that the reader uses (64 bytes).
constexpr int kLabelBodyWords = 16;

// IBUFPT: for label word i (rows) and MACHINE 1 or 2 (columns), the 1-based
// host word of the label body that holds it.
inline constexpr int IBUFPT[8][2] = {
    {1, 1}, {2, 4}, {3, 5}, {4, 8}, {5, 10}, {6, 12}, {7, 14}, {8, 16},
};

// The largest packing density.
constexpr int kMaxNpack = 32;

// lblchk: from the label in IBUF(1..8), NPACK <- |IBUF(8)|, LWDS <- the value
// count, LR <- the labelled record's length in host words, label included.
// All counts are 64-bit and saturate at INT64_MAX, so no label can make them
// wrap. A density above 32 (the most negative integer included) writes the
// label line on unit 6 and stops the run (End::PackingDensityAbove32, LBLCHK -1); so does a
// negative LX or LY, after a line naming the fault.
void lblchk(int64_t& LR, int64_t& LWDS, int& NPACK, const int32_t* IBUF);

// Kind tests on IBUF(1).
bool is_kind(const int32_t* IBUF, const char* kind4);

// The four characters of a name word, in memory order.
std::string name_text(int32_t word);

// The 8 label words as items of the label layouts: KIND and NAME as four
// characters (kept alive in `names`), the others as integers.
Values label_items(const int32_t* IBUF, std::string (&names)[2]);

}  // namespace kestrel
