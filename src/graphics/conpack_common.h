// CONPACK's common block of numbers, CPCOM1, as the routines this binding
// answers in the library's place read and write it. Its variables are all
// one word (REAL or INTEGER); their indices follow the order of the block's
// declaration in the library built with 256 contour levels, two integer
// and four real workspace blocks: 3558 words in all.
#pragma once

#include <cstddef>
#include <string_view>

extern "C" {
int icfell_(const char* messg, int* nerrf, std::size_t messg_length);

union ConpackWord {
  int i;
  float r;
};
extern ConpackWord cpcom1_[3558];
}

namespace ncarg::conpack {

enum Word : int {
  kCldb = 18,    // CLDB(256), CLDL, CLDR, CLDT: the extents of each
  kCldl = 274,   // level's line labels
  kCldr = 530,
  kCldt = 786,
  kEpsi = 1567,  // "PE": closeness of points, as a fraction of the window
  kGrav = 1569,  // the mean label gradient and its spread
  kGrsd = 1570,
  kIgrm = 3136,  // the gradient array's size
  kIgrn = 3137,
  kIglb = 3135,  // the group identifier of label boxes
  kIiws = 3143,  // II01: start of integer workspace block 1
  kImpf = 3147,  // "MAP"
  kIncx = 3148,  // INCX(8), INCY(8): the eight directions, clockwise
  kIncy = 3156,
  kIocf = 3168,  // 0 while open lines are traced, 1 for closed ones
  kIpic = 3173,  // "PIC"
  kIrws = 3177,  // IR01 .. IR04: starts of the real workspace blocks
  kIzd1 = 3184,  // first dimension of the data array, and its used part
  kIzdm = 3185,
  kIzdn = 3186,
  kLiws = 3212,  // LI01
  kLrwc = 3215,  // "RWC": points in the buffer of a line
  kLrws = 3219,  // LR01
  kNlbs = 3492,  // the labels placed
  kSval = 3505,  // "SPV"
  kT2ds = 3506,  // "T2D"
  kXat1 = 3541,  // user coordinates of the grid's ends
  kXatm = 3542,
  kXvpl = 3544,  // the viewport and window, as CPRECT found them
  kXvpr = 3545,
  kXwdl = 3546,
  kXwdr = 3547,
  kYat1 = 3548,
  kYatn = 3549,
  kYvpb = 3551,
  kYvpt = 3552,
  kYwdb = 3553,
  kYwdt = 3554,
};

// ICFELL(routine, n) as the library's routines call it: whether an error
// is outstanding, the routine's name and number added to its trail.
inline bool icfell(std::string_view routine, int n) {
  return icfell_(routine.data(), &n, routine.size()) != 0;
}

inline int& word_i(int w) { return cpcom1_[w].i; }
inline float& word_r(int w) { return cpcom1_[w].r; }

// Whether the block is laid out as above: the eight directions, which the
// library sets once and never changes, stand where they should. When not
// (a library built otherwise), the library's own routines answer.
inline bool layout_known() {
  static const bool known = [] {
    constexpr int kx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    constexpr int ky[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    for (int k = 0; k < 8; ++k)
      if (word_i(kIncx + k) != kx[k] || word_i(kIncy + k) != ky[k]) return false;
    return true;
  }();
  return known;
}

}  // namespace ncarg::conpack
