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
// CPCOM2, the block of texts: CHEX*13, CLBL(256)*64, CLDP(259)*128,
// CTMA*500, CTMB*500, FRMT*8, TXCF*64, TXHI*32, TXIL*128, TXLO*32.
extern char cpcom2_[50813];
void cpgetc_(const char* name, char* value, std::size_t name_length, std::size_t value_length);
}

namespace ncarg::conpack {

enum Word : int {
  kAnll = 3,    // "LLA": the angle of line labels, when fixed
  kCdmx = 4,    // "PC3": the penalty scheme's largest change of direction
  kChwm = 5,    // "CWM": the character width multiplier
  kCinu = 17,   // the contour interval in use
  kCldb = 18,   // CLDB(256), CLDL, CLDR, CLDT: the extents of each
  kCldl = 274,  // level's line labels
  kCldr = 530,
  kCldt = 786,
  kClev = 1042,  // CLEV(256): the levels
  kDblm = 1562,  // "PC6", "PC5", "PC4": the penalty scheme's distances
  kDfld = 1565,  //   between labels on one line, its fall-off, optimal
  kDopt = 1566,
  kEpsi = 1567,  // "PE": closeness of points, as a fraction of the window
  kFncm = 1568,  // "PC2": the most lines a label may cross
  kGrav = 1569,  // the mean label gradient and its spread
  kGrsd = 1570,
  kGsdm = 1571,  // "PC1": spreads above the mean a gradient may lie
  kIclp = 2615,  // ICLP(256): the levels in increasing order
  kIclv = 3131,  // the level being labelled, and its place in that order
  kIclw = 3132,
  kIglb = 3135,  // the group identifier of label boxes
  kIgrm = 3136,  // the gradient array's size
  kIgrn = 3137,
  kIiws = 3143,  // II01: start of integer workspace block 1
  kImpf = 3147,  // "MAP"
  kIncx = 3148,  // INCX(8), INCY(8): the eight directions, clockwise
  kIncy = 3156,
  kInhl = 3164,  // where the high/low, information and line labels begin
  kInil = 3165,  //   in the list of labels placed
  kInll = 3167,
  kIocf = 3168,  // 0 while open lines are traced, 1 for closed ones
  kIoll = 3170,  // "LLO": line labels along the line (1) or at "LLA" (0)
  kIpic = 3173,  // "PIC"
  kIrws = 3177,  // IR01 .. IR04: starts of the real workspace blocks
  kIzd1 = 3184,  // first dimension of the data array, and its used part
  kIzdm = 3185,
  kIzdn = 3186,
  kLctm = 3191,  // the length of the label text in CTMA
  kLiws = 3212,  // LI01
  kLrwc = 3215,  // "RWC": points in the buffer of a line
  kLrws = 3219,  // LR01 .. LR04
  kNclb = 3231,  // NCLB(256): the lengths of the levels' labels
  kNclv = 3487,  // "NCL": the number of levels
  kNlbs = 3492,  // the labels placed
  kNr04 = 3497,  // words used of real workspace block 4
  kSval = 3505,  // "SPV"
  kT2ds = 3506,  // "T2D"
  kWchl = 3524,  // "HLS", "ILS", "LLS": the character widths of labels
  kWcil = 3525,
  kWcll = 3526,
  kWtcd = 3533,  // "PW3", "PW1", "PW2", "PW4": the penalty scheme's weights
  kWtgr = 3534,
  kWtnc = 3535,
  kWtod = 3536,
  kWwll = 3540,  // "LLW": white space round line labels
  kXat1 = 3541,  // user coordinates of the grid's ends
  kXatm = 3542,
  kXlbc = 3543,  // a label's centre and value, as CPCHLL is given them
  kXvpl = 3544,  // the viewport and window, as CPRECT found them
  kXvpr = 3545,
  kXwdl = 3546,
  kXwdr = 3547,
  kYat1 = 3548,
  kYatn = 3549,
  kYlbc = 3550,
  kYvpb = 3551,
  kYvpt = 3552,
  kYwdb = 3553,
  kYwdt = 3554,
  kZdvl = 3555,
};

// Where the texts of CPCOM2 begin.
enum Text : int {
  kClbl = 13,     // CLBL(256)*64: each level's label
  kCtma = 49549,  // CTMA*500, CTMB*500: a label's text, as CPCHLL may
  kCtmb = 50049,  //   change it, and as it was given
  kTxcf = 50557,  // TXCF*64: "CFT"
};
constexpr int kLabelChars = 64;  // of a level's label
constexpr int kTextChars = 500;  // of CTMA and CTMB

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

// Whether the block of texts is laid out as above: "CFT", read through
// the library, stands where TXCF should.
inline bool text_layout_known() {
  static const bool known = [] {
    char cft[kLabelChars];
    cpgetc_("CFT", cft, 3, sizeof cft);
    return std::string_view(cft, sizeof cft) == std::string_view(cpcom2_ + kTxcf, sizeof cft);
  }();
  return known;
}

}  // namespace ncarg::conpack
