// The per-plot frame set-up: text settings, shape, title, axis titles and
// ranges, and the mapping of the section's grid onto the curve window.
#include "driver/axes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "deck/cards.h"
#include "driver/bfcrdf.h"
#include "driver/plot.h"
#include "driver/shortn.h"
#include "graphics/ncarg.h"
#include "io/free_form.h"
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
  if (pppp.title()) {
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

// Card 2 gives an axis numbers when its two values differ; the first is
// the left (bottom) end. AUTOGRAPH takes the lesser as its minimum and runs
// the axis the other way by its order when the first is the greater.
bool numbered(float first, float last) {
  return std::isfinite(first) && std::isfinite(last) && first != last;
}

void axis_mapping(char axis, float first, float last, bool logarithmic) {
  const std::string a(1, axis);
  ncarg::agsetf(a + "/ORDER.", first > last ? 1.f : 0.f);
  ncarg::agsetf(a + "/LOGARITHMIC.", logarithmic ? 1.f : 0.f);
}

// The numbers of a logarithmic axis are its round values, written in full
// ("1000", not a power of ten), at major ticks that AUTOGRAPH places at the
// whole numbers of the axis's label system (contour/log_axis.h); minor
// ticks would fall between them linearly in that system, at no round
// value, and are left out. A linear axis after one gets AUTOGRAPH's own
// choices back; numbers switched off by a counting plot stay off.
constexpr float kInFull = 3.f;      // the no-exponent form
constexpr float kAutograph = 1e36f;  // "null 1": AUTOGRAPH chooses
constexpr float kScaleFunction = 1.f;  // AGUTOL's selector for a scale

void linear_ticks(const std::string& side);

void number_form(const std::string& side, bool logarithmic) {
  if (logarithmic) {
    ncarg::agsetf(side + "/TYPE.", kInFull);
    ncarg::agsetf(side + "/FUNCTION.", kScaleFunction);
    ncarg::agsetf(side + "/MAJOR/TYPE.", 1.f);
    ncarg::agsetf(side + "/MAJOR/BASE.", 1.f);
    ncarg::agsetf(side + "/MINOR/SPACING.", 0.f);
    return;
  }
  std::array<float, 1> type{};
  ncarg::aggetp(side + "/TYPE.", type);
  if (type[0] == kInFull) ncarg::agsetf(side + "/TYPE.", kAutograph);
  linear_ticks(side);
}

void linear_ticks(const std::string& side) {
  std::array<float, 1> function{};
  ncarg::aggetp(side + "/FUNCTION.", function);
  if (function[0] == kScaleFunction) {
    ncarg::agsetf(side + "/FUNCTION.", 0.f);
    ncarg::agsetf(side + "/MAJOR/TYPE.", kAutograph);
    ncarg::agsetf(side + "/MAJOR/BASE.", kAutograph);
    ncarg::agsetf(side + "/MINOR/SPACING.", kAutograph);
  }
}

// A logarithmic axis needs both ends above zero; otherwise it is drawn
// linear and the listing says why.
bool logarithmic(bool asked, char axis, float first, float last) {
  if (!asked) return false;
  if (first > 0.f && last > 0.f) return true;
  write_free(kListingUnit, {std::string("LOG ") + axis + " IGNORED: " + axis + "MIN AND " +
                            axis + "MAX ARE NOT BOTH ABOVE 0, THE AXIS IS LINEAR"});
  return false;
}

// The axis extremes: card 2's ranges when both axes have numbers, else the
// record and point counts with the numeric labels switched off.
void axis_ranges(const Card1& c1, const Card2& c2, const Section& s, LogAxes& log_axes,
                 std::array<float, 2>& x, std::array<float, 2>& y) {
  log_axes = {};
  if (numbered(c2.xmin, c2.xmax) && numbered(c2.ymin, c2.ymax)) {
    ncarg::agsetf("X/MINIMUM.", std::min(c2.xmin, c2.xmax));
    ncarg::agsetf("X/MAXIMUM.", std::max(c2.xmin, c2.xmax));
    ncarg::agsetf("Y/MINIMUM.", std::min(c2.ymin, c2.ymax));
    ncarg::agsetf("Y/MAXIMUM.", std::max(c2.ymin, c2.ymax));
    const bool log_x = logarithmic(c1.log_x, 'X', c2.xmin, c2.xmax);
    const bool log_y = logarithmic(c1.log_y, 'Y', c2.ymin, c2.ymax);
    axis_mapping('X', c2.xmin, c2.xmax, log_x);
    axis_mapping('Y', c2.ymin, c2.ymax, log_y);
    if (log_x) log_axes.x = log_axis_scale(c2.xmin, c2.xmax);
    if (log_y) log_axes.y = log_axis_scale(c2.ymin, c2.ymax);
    number_form("BOTTOM", log_x);
    number_form("LEFT", log_y);
    x = {c2.xmin, c2.xmax};
    y = {c2.ymin, c2.ymax};
  } else {
    ncarg::agsetf("LEFT/TYPE.", 0.f);
    ncarg::agsetf("BOTTOM/TYPE.", 0.f);
    linear_ticks("LEFT");
    linear_ticks("BOTTOM");
    axis_mapping('X', 1.f, 2.f, false);
    axis_mapping('Y', 1.f, 2.f, false);
    x = {1.f, static_cast<float>(s.nt)};
    y = {1.f, static_cast<float>(s.lx)};
  }
}

}  // namespace

int setup_axes(Card1& c1, Card2& c2, Card3& c3, const Pppp& pppp, const Section& s,
               LogAxes& log_axes) {
  text_settings();
  const int aspflg = shape(c1, s);
  title(c3, pppp);
  axis_titles(c2);

  // AUTOGRAPH reads the ranges and fills the window during the calls only.
  std::array<float, 2> X{}, Y{};
  axis_ranges(c1, c2, s, log_axes, X, Y);
  ncarg::agstup(X, 1, 2, 2, 1, Y, 1, 2, 2, 1);

  std::array<float, 4> CW{};
  ncarg::aggetp("SECONDARY/CURVE.", CW);
  // The grid's columns 1..NT and rows 1..LX fill the curve window exactly,
  // linearly, whatever the axes: the axis numbers only annotate, so a
  // reversed or logarithmic axis changes where AUTOGRAPH writes them, not
  // where the grid lies.
  ncarg::set(CW[0], CW[1], CW[2], CW[3], 1.f, static_cast<float>(s.nt), 1.f,
             static_cast<float>(s.lx), 1);
  bfcrdf(0);
  return aspflg;
}

}  // namespace kestrel
