// cpchhl: CONPACK's high/low label hook. The value of the high or low is
// written with the program's own formats and spliced into the text CONPACK
// was about to use, centred under the letter and clear of it.
#include "contour/cpchhl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "contour/hooks.h"
#include "graphics/ncarg.h"
#include "io/layout.h"
#include "io/text.h"

namespace kestrel {
namespace {

constexpr std::size_t kCvalLength = 30;
constexpr std::size_t kZdvtmpLength = 30;
constexpr std::size_t kTstrLength = 40;

// The flags before CONPACK measures (1, 5) or draws (3, 7) a high or low.
bool replaces_text(int iflg) {
  return iflg == 1 || iflg == 3 || iflg == 5 || iflg == 7;
}

// Nearest integer, halves away from zero; only used below 10000.
int rounded(float z) {
  return static_cast<int>(z > 0.0f ? std::trunc(z + 0.5f) : std::trunc(z - 0.5f));
}

// ZDVTMP: the value in the format of its magnitude.
std::string value_text(float z) {
  static const Layout kE82("(E8.2)");
  static const Layout kI5("(I5)");
  static const Layout kI4("(I4)");
  static const Layout kF51("(F5.1)");
  static const Layout kF52("(F5.2)");
  const float a = std::fabs(z);
  if (a >= 10000.0f) return format_buffer(kE82, kZdvtmpLength, {z});
  if (a >= 1000.0f) return format_buffer(kI5, kZdvtmpLength, {rounded(z)});
  if (a >= 100.0f) return format_buffer(kI4, kZdvtmpLength, {rounded(z)});
  if (a >= 10.0f) return format_buffer(kF51, kZdvtmpLength, {z});
  if (a >= 0.01f) return format_buffer(kF52, kZdvtmpLength, {z});
  return format_buffer(kE82, kZdvtmpLength, {z});  // small or undefined
}

// Characters first..last (1-based) of s, blanks beyond its end.
std::string_view columns(std::string_view s, int first, int last) {
  if (last < first) return {};
  return s.substr(static_cast<std::size_t>(first - 1),
                  static_cast<std::size_t>(last - first + 1));
}

// PLOTCHAR's subscript (":B:") draws the value at indexical size, lowered
// by "PS" digitization units. The moves below are in the same units.
struct Digitization {
  int PW, PH;  // principal width and height: the letter
  int IW, IH;  // indexical width and height: the value
  int PS;      // the subscript's drop
};

Digitization digitization() {
  return {ncarg::pcgeti("PW - Digitized principal width"),
          ncarg::pcgeti("PH - Digitized principal height"),
          ncarg::pcgeti("IW - Digitized indexical width"),
          ncarg::pcgeti("IH - Digitized indexical height"),
          ncarg::pcgeti("PS - Principal subscript offset")};
}

// Back from the end of the letter to where a value of L characters starts
// centred under it: half the letter and half the value, each at its own
// width. Toward zero.
int horizontal_offset(const Digitization& d, int L) {
  return static_cast<int>(std::trunc(
      -(0.5f * static_cast<float>(d.PW) + 0.5f * static_cast<float>(L * d.IW))));
}

// Down by what the subscript's drop leaves of the value over the letter
// (the letter reaches PH/2 below its centre line, the value IH/2 above
// its own), and a quarter of the value's height between them.
int vertical_offset(const Digitization& d) {
  const float overlap = 0.5f * static_cast<float>(d.PH) - static_cast<float>(d.PS) +
                        0.5f * static_cast<float>(d.IH);
  return -static_cast<int>(std::ceil(std::max(0.f, overlap) + 0.25f * static_cast<float>(d.IH)));
}

}  // namespace

void cpchhl(int iflg) {
  static const Layout kSplice("(A,I3,A,A,A)");
  if (!replaces_text(iflg)) return;

  const Digitization dig = digitization();
  // Left on: text drawn after the first high/low label keeps constant
  // spacing unless its writer restores "CS" (agpwrt does).
  ncarg::pcseti("CS - Constant-spacing flag", 1);
  std::string CVAL = ncarg::cpgetc("CTM", static_cast<int>(kCvalLength));
  CVAL.resize(kCvalLength, ' ');
  const float z = ncarg::cpgetr("ZDV - Z DATA VALUE");
  const int n = lstrend(CVAL);

  const std::string ZDVTMP = value_text(z);
  const int b = lstrbeg(ZDVTMP);
  const int e = lstrend(ZDVTMP);
  const int L = e - b + 1;
  const int h = horizontal_offset(dig, L);
  const int v = vertical_offset(dig);

  // The label's letter and its subscript code ("H:B" of "H:B:$ZDV$:E:"),
  // then the moves as PLOTCHAR's codes "Hn" and "Vn" in the same
  // function-code group, the value, and the text's closing ":E:". Splicing
  // the offset into fixed character positions of the text CONPACK hands
  // over would cut through the value and give PLOTCHAR codes it refuses.
  const std::string head = std::string(columns(CVAL, 1, 3)) + "H";
  const std::string down = "V" + std::to_string(v) + ":";  // no blank inside the code
  const std::string TSTR = format_buffer(
      kSplice, kTstrLength,
      {std::string_view(head), h, std::string_view(down), columns(ZDVTMP, b, e),
       columns(CVAL, std::max(n - 2, 1), n)});
  CVAL = TSTR.substr(0, kCvalLength);
  ncarg::cpsetc("CTM", CVAL);
}

}  // namespace kestrel
