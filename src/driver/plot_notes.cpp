// Notes on standard error about what a plot drew.
#include "driver/plot_notes.h"

#include <cstddef>
#include <cstdio>

#include "contour/special_value.h"
#include "graphics/ncarg.h"

namespace kestrel {
namespace {

// A value as a reader writes it: 100, 0.01, 1e+06, 1013.2.
std::string number(float v) {
  // %g keeps six significant digits and turns to exponent form for very large or small values, so
  // 1e6 prints as 1e+06 and 0.01 as 0.01.
  char s[32];
  std::snprintf(s, sizeof s, "%g", static_cast<double>(v));
  return s;
}

std::string plot(int nplot) { return "plot " + std::to_string(nplot) + ": "; }

// What the cards should say instead, by where the levels came from.
std::string remedy(const DrawnLevels& d) {
  // Explicit levels are checked first, then SCALE 0; otherwise the levels were the uniform ones
  // card 1 gave.
  if (d.explicit_levels)
    return "give explicit levels between " + number(d.zmin) + " and " + number(d.zmax);
  if (d.automatic)
    return "SCALE 0 chose limits that hold no level: give SCALE (for instance " +
           number(d.scale) + ") with FLOW, FHIGH and FINC on card 1";
  return "give FLOW, FHIGH and FINC on card 1 (in units after SCALE) within that range";
}

}  // namespace

std::string scale_note(int nplot, float scale) {
  // A factor of exactly 1 left the values as read, so there is nothing to say.
  if (scale == 1.0f) return {};
  return plot(nplot) + "values multiplied by " + number(scale) + " (SCALE 0)";
}

std::string card1_note(int nplot, const Card1& c1, bool explicit_levels) {
  // Only a given SCALE, uniform levels and a contoured kind can hold downward levels; for example,
  // FLO 50 with FHI 10 gives the note.
  if (c1.scale == 0 || explicit_levels || !c1.contoured() || !(c1.fhi < c1.flo)) return {};
  return plot(nplot) + "FHI " + number(c1.fhi) + " is below FLO " + number(c1.flo) +
         ": the levels asked for are not drawn; swap them";
}

std::string no_line_note(int nplot, const DrawnLevels& d) {
  const std::string head = plot(nplot) + "no contour line drawn: ";
  // Checked first, since zmin and zmax stay at 0 when no value is data.
  if (d.data_points == 0)
    return head + "every value is missing (1.0E38); check the records of the data file";
  if (d.zmin == d.zmax)
    return head + "every value is " + number(d.zmin) +
           " after scaling, a constant field; check the records of the data file";
  // Strictly between: with values from 0 to 10, a level of 10 alone gives the note and a level of
  // 5 clears it.
  for (float v : d.drawn)
    if (v > d.zmin && v < d.zmax) return {};
  return head + "no level of the contour range from " + number(d.cmin) + " to " +
         number(d.cmax) + " lies between the values, from " + number(d.zmin) + " to " +
         number(d.zmax) + " after scaling; " + remedy(d);
}

DrawnLevels drawn_levels(const Section& s) {
  DrawnLevels d;
  // The product is taken in size_t so a large section cannot overflow int.
  const std::size_t n = static_cast<std::size_t>(s.nt) * static_cast<std::size_t>(s.lx);
  for (std::size_t k = 0; k < n; ++k) {
    const float v = s.f[k];
    if (!is_data(v)) continue;
    // The first data value seeds both extremes, so values 3 and 7 give zmin 3 and not the initial
    // 0.
    if (d.data_points == 0 || v < d.zmin) d.zmin = v;
    if (d.data_points == 0 || v > d.zmax) d.zmax = v;
    ++d.data_points;
  }
  const int ncl = ncarg::cpgeti("NCL - NUMBER OF CONTOUR LEVELS");
  for (int i = 1; i <= ncl; ++i) {
    // PAI picks which 1-based level the following CLU and CLV reads return, so it is set before
    // them on each pass.
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    // Use flag 0: no line at this level (the zero line left out).
    if (ncarg::cpgeti("CLU - CONTOUR LEVEL USE FLAGS") != 0)
      d.drawn.push_back(ncarg::cpgetr("CLV - CONTOUR LEVEL VALUES"));
  }
  return d;
}

void note_contour_lines(int nplot, const Section& s, const Card1& c1, bool automatic,
                        bool explicit_levels, float cmin, float cmax) {
  if (!c1.contoured()) return;  // annotation only: no lines meant
  DrawnLevels d = drawn_levels(s);
  d.automatic = automatic;
  d.explicit_levels = explicit_levels;
  d.scale = c1.scale;
  d.cmin = cmin;
  d.cmax = cmax;
  say_note(no_line_note(nplot, d));
}

void say_note(const std::string& note) {
  if (note.empty()) return;
  // Standard output is flushed first, so the note follows whatever was already written there when
  // both streams share a terminal.
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", note.c_str());
  std::fflush(stderr);
}

}  // namespace kestrel
