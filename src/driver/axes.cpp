// The per-plot frame set-up: text settings, shape, title, axis titles and
// ranges, and the mapping of the section's grid onto the curve window.
#include "driver/axes.h"

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "contour/pppp.h"
#include "driver/bfcrdf.h"
#include "driver/plot.h"
#include "driver/shortn.h"
#include "graphics/ncarg.h"
#include "io/layout.h"
#include "io/unit_numbers.h"

namespace kestrel {

namespace {

constexpr bool LEAD = true;
constexpr bool TRAIL = true;

void echo_text(std::string_view text) {
  static const Layout kEcho("(' ',80A1)");
  Values items;
  append_chars(items, text);
  write(kListingUnit, kEcho, items);
}

// The text AUTOGRAPH draws: positions 4..nout (past the "'K'" prefix, or
// past the first three characters of a text with an apostrophe), ended by
// the line-end character.
std::string drawn(std::span<const char> c, int nout) {
  std::string t(c.data() + 3, c.data() + nout);
  t += '!';
  return t;
}

void text_settings() {
  ncarg::pcseti("CD", 1);
  ncarg::gstxfp(-12, 2);  // font -12, stroke precision
  ncarg::pcseti("OF", 1);
  ncarg::pcseti("OL", 2);
}

// AUTOGRAPH refuses a grid window whose width-to-height ratio passes about
// 1e7 either way ("LEFT/BOTTOM LABELS IMPROPERLY SPECIFIED"), and AREAS
// failed on a window of 1e-4 ("ERROR 10 IN ARPRAM - ALGORITHM FAILURE",
// found by the fuzzer): the ratio is kept within 1e3 either way, where the
// window is already a line.
constexpr float kWidestRatio = 1.0e3f;

float accepted_shape(float grid_shape) {
  // A single point (NT = LX = 1) gives 0/0: take it as unbounded, like a
  // single column, rather than handing AUTOGRAPH a NaN.
  if (std::isnan(grid_shape)) return -0.f;
  if (grid_shape == 0.f) return grid_shape;  // the shape of the grid area
  if (grid_shape < -kWidestRatio) return -kWidestRatio;
  if (grid_shape < 0.f && grid_shape > -1.f / kWidestRatio) return -1.f / kWidestRatio;
  return grid_shape;
}

// ASPFLG from ASPECT as read; then the shape that makes grid cells square
// when ASPECT asks for the default.
int shape(Card1& c1, const Section& s) {
  const int aspflg = std::fabs(c1.aspect) > 0.79f ? 1 : 0;
  if (c1.aspect <= 0.f) {
    c1.aspect = static_cast<float>(s.lx - 1) / static_cast<float>(s.nt - 1);
  }
  ncarg::agsetf("GRID/SHAPE.", accepted_shape(-1.f / c1.aspect));
  return aspflg;
}

void title(Card3& c3, const Pppp& pppp) {
  std::span<char> t(c3.title);
  if (pppp(3)) {
    ncarg::agsetc("LABEL/NAME.", "T");
    ncarg::agsetf("LINE/NUMBER.", 100.f);
    const int ntitle = shortn(t, LEAD, TRAIL);
    ncarg::agsetc("LINE/TEXT.", drawn(t, ntitle));
    echo_text(std::string_view(t.data(), static_cast<std::size_t>(ntitle)));
  } else {
    // Not shortened: the card as read.
    echo_text(std::string_view(t.data(), 80));
  }
}

void axis_titles(Card2& c2) {
  std::span<char> x(c2.xlabel), y(c2.ylabel);
  const int nxl = shortn(x, LEAD, TRAIL);
  const int nyl = shortn(y, LEAD, TRAIL);
  ncarg::anotat(drawn(x, nxl), drawn(y, nyl), 0, 0, 0);
  echo_text(std::string_view(x.data(), static_cast<std::size_t>(nxl)));
  echo_text(std::string_view(y.data(), static_cast<std::size_t>(nyl)));
}

// The axis extremes: card 2's ranges when both are valid, else the record
// and point counts with the numeric labels switched off.
void axis_ranges(const Card2& c2, const Section& s, std::array<float, 2>& x,
                 std::array<float, 2>& y) {
  if (c2.xmin < c2.xmax && c2.ymin < c2.ymax) {
    ncarg::agsetf("X/MINIMUM.", c2.xmin);
    ncarg::agsetf("X/MAXIMUM.", c2.xmax);
    ncarg::agsetf("Y/MINIMUM.", c2.ymin);
    ncarg::agsetf("Y/MAXIMUM.", c2.ymax);
    x = {c2.xmin, c2.xmax};
    y = {c2.ymin, c2.ymax};
  } else {
    ncarg::agsetf("LEFT/TYPE.", 0.f);
    ncarg::agsetf("BOTTOM/TYPE.", 0.f);
    x = {1.f, static_cast<float>(s.nt)};
    y = {1.f, static_cast<float>(s.lx)};
  }
}

}  // namespace

int setup_axes(Card1& c1, Card2& c2, Card3& c3, const Pppp& pppp, const Section& s) {
  text_settings();
  const int aspflg = shape(c1, s);
  title(c3, pppp);
  axis_titles(c2);

  static std::array<float, 2> X, Y;
  axis_ranges(c2, s, X, Y);
  ncarg::agstup(X, 1, 2, 2, 1, Y, 1, 2, 2, 1);

  static std::array<float, 4> CW;
  ncarg::aggetp("SECONDARY/CURVE.", CW);
  // The grid's columns 1..NT and rows 1..LX fill the curve window exactly.
  ncarg::set(CW[0], CW[1], CW[2], CW[3], 1.f, static_cast<float>(s.nt), 1.f,
             static_cast<float>(s.lx), 1);
  bfcrdf(0);
  return aspflg;
}

}  // namespace kestrel
