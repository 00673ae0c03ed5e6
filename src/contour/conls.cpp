// conls: contour level selection.

#include "contour/conls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "deck/cards.h"
#include "contour/coincident_levels.h"
#include "contour/contyr.h"
#include "graphics/ncarg.h"
#include "io/free_form.h"
#include "io/layout.h"
#include "contour/level_label.h"
#include "io/unit_numbers.h"

namespace kestrel {
namespace {

constexpr float kTolerance = 0.000001f;
constexpr float kNegativeExplicit = -1.0e-20f;
constexpr float kMaxUniformLevels = 256.0f;  // CONPACK's own maximum
constexpr const char* kNegativeDash = "$'$'";
constexpr int kListing = kListingUnit;

// The label and placement parameters every contour pass gets, in order.
struct FixedParameter {
  enum class Kind { Real, Int, Text } kind;
  const char* name;
  float real = 0.0f;
  int integer = 0;
  const char* text = "";
};
using K = FixedParameter::Kind;
constexpr FixedParameter kFixedParameters[] = {
    {K::Real, "LLW", 0.002f},
    {K::Real, "HLS", 0.012f},
    {K::Int, "ILC", 0.0f, 1},
    {K::Text, "ILT", 0.0f, 0, "  "},  // no information label
    {K::Real, "LLS - LINE LABEL SIZE", 0.012f},
    {K::Int, "LLP - LINE LABEL POSITIONING", 0.0f, -3},
    {K::Real, "RC1", 0.1f},
    {K::Real, "RC2", 0.32f},
    {K::Real, "RC3", 0.05f},
    {K::Int, "RWC", 0.0f, 1000},
    {K::Int, "RWG", 0.0f, 10000},
    {K::Real, "PC1", 2.0f},
    {K::Real, "PC2", 4.0f},
    {K::Real, "PC3", 90.0f},
    {K::Real, "PC4", 0.05f},
    {K::Real, "PC5", 0.15f},
    {K::Real, "PC6", 0.3f},
    {K::Real, "PW1", 2.0f},
    {K::Real, "PW2", 1.0f},
    {K::Real, "PW3", 1.0f},
    {K::Real, "PW4", 1.0f},
    {K::Real, "HLW", 0.004f},
    {K::Int, "NOF", 0.0f, 1},
    {K::Int, "NLZ", 0.0f, 0},
};

void set_fixed_parameters() {
  for (const auto& p : kFixedParameters) {
    switch (p.kind) {
      case K::Real: ncarg::cpsetr(p.name, p.real); break;
      case K::Int: ncarg::cpseti(p.name, p.integer); break;
      case K::Text: ncarg::cpsetc(p.name, p.text); break;
    }
  }
}

// The number of uniform levels from lo to hi, kept as a real: an interval
// however small gives a count that compares with 256 without overflowing an
// integer. An undefined count (NaN) counts as too many.
float level_count(float lo, float hi, float finc) {
  return std::trunc((hi - lo) / finc) + 1.0f;
}
bool too_many(float count) { return !(count <= kMaxUniformLevels); }

// Each stop writes its lines on the listing and ends the run.
[[noreturn]] void stop_too_many_levels() {
  const std::string hashes(43, '#');
  write_free(kListing, {std::string_view(hashes)});
  write_free(kListing, {std::string_view("# ERROR: FINC TOO SMALL TOO MANY CONTOURS #")});
  write_free(kListing, {std::string_view(hashes)});
  stop_run(End::TooManyLevels);
}

[[noreturn]] void stop_bad_explicit_count(int narb) {
  write_free(kListing, {std::string_view("# ERROR: INVALID NPATS (="), narb,
                        std::string_view(") VALUE #")});
  stop_run(End::ExplicitLevelCount);
}

// Explicit levels: extremes and the mean spacing over n (not n - 1).
void explicit_range(const Arbi& arbi, int n, float& finc, float& cmax, float& cmin) {
  const auto first = arbi.arb.begin();
  cmax = *std::max_element(first, first + n);
  cmin = *std::min_element(first, first + n);
  finc = std::fabs((cmax - cmin) / static_cast<float>(n));
}

// A request of more than 256 levels, cut to the data range and, when FLOW
// lies on the interval grid, snapped to it.
void clipped_range(float flow, float fhigh, float finc, float zmn, float zmx, float& cmax,
                   float& cmin) {
  cmin = std::max(flow, zmn);
  cmax = std::min(fhigh, zmx);
  if (std::fmod(flow, finc) < finc / 10.0f) {
    cmin = finc * std::trunc(cmin / finc);
    cmax = finc * std::trunc(cmax / finc) + 1.0f;  // one data unit
  }
  write_free(kListing, {std::string_view("FLOW RESET FROM"), flow,
                        std::string_view("TO "), cmin});
  write_free(kListing, {std::string_view("FHIGH RESET FROM"), fhigh,
                        std::string_view("TO "), cmax});
  if (too_many(level_count(cmin, cmax, finc))) stop_too_many_levels();
}

// No usable request: the data range cut by the request to whole numbers.
void data_range(float flow, float fhigh, float finc, float zmn, float zmx, float& cmax,
                float& cmin) {
  cmin = std::trunc(std::max(flow, zmn));
  cmax = std::trunc(std::min(fhigh, zmx)) + 1.0f;
  // These levels are installed when the interval is usable; CONPACK would
  // end the run on its own for more than 256 of them.
  if (finc >= kTolerance && cmax > cmin &&
      too_many(level_count(cmin, cmax, finc)))
    stop_too_many_levels();
}

void install_explicit(const Arbi& arbi, int n) {
  ncarg::cpseti("CLS - CONTOUR LEVEL SELECTION FLAG", 0);
  ncarg::cpseti("NCL - NUMBER OF CONTOUR LEVELS", n);
  for (int i = 1; i <= n; ++i) {
    const float v = arbi.arb[static_cast<std::size_t>(i - 1)];
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    ncarg::cpsetr("CLV - CONTOUR LEVEL VALUES", v);
    ncarg::cpsetc("LLT - LINE LABEL TEXT STRING", level_label(v));
    if (v < kNegativeExplicit) ncarg::cpsetc("CLD", kNegativeDash);
  }
  // The cards may repeat a level.
  separate_coincident_levels(
      std::span<const float>(arbi.arb.data(), static_cast<std::size_t>(n)));
}

void install_uniform(Contyr& contyr, float finc, bool nozero, float cmax, float cmin) {
  ncarg::cpseti("CLS - CONTOUR LEVEL SELECTION FLAG", 0);
  ncarg::cpsetr("CIS - CONTOUR INTERVAL SPECIFIER", finc);
  ncarg::cpsetr("CMN - MINIMUM CONTOUR LEVEL", cmin);
  ncarg::cpsetr("CMX - MAXIMUM CONTOUR LEVEL", cmax);
  // Every path that gets here has checked the count against 256; the
  // guard keeps the conversion defined whatever the reals hold.
  float count = level_count(cmin, cmax, finc);
  if (!(count <= kMaxUniformLevels)) count = kMaxUniformLevels;
  const int n = static_cast<int>(count);
  ncarg::cpseti("NCL - NUMBER OF CONTOUR LEVELS", n);
  std::array<float, 256> clv{};
  for (int i = 1; i <= n; ++i) {
    const float v = static_cast<float>(i - 1) * finc + cmin;
    clv[static_cast<std::size_t>(i - 1)] = v;
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    ncarg::cpsetr("CLV - CONTOUR LEVEL VALUES", v);
    const std::string LLTXT = level_label(v);
    if (nozero && std::fabs(v) < kTolerance) contyr.izero = i;
    ncarg::cpsetc("LLT - LINE LABEL TEXT STRING", LLTXT);
    if (v < -kTolerance) ncarg::cpsetc("CLD", kNegativeDash);
  }
  // An interval below the precision of the levels repeats values.
  separate_coincident_levels(
      std::span<const float>(clv.data(), static_cast<std::size_t>(n)));
  ncarg::cpsetr("CIU - CONTOUR INTERVAL USED", finc);
}

// A usable interval but an empty range: the table left by contdf stays,
// labelled at every second level.
void warn_empty_range(float finc) {
  write_free(kListing, {std::string_view("WARNING: FINC IS LESS THAN TOLORANCE;")});
  for (int i = 1; i <= 10; ++i) {
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    ncarg::cpseti("LIT - LABEL INTERVAL TABLE", 2);
  }
  ncarg::cpsetr("CIU - CONTOUR INTERVAL USED", finc);
}

// No usable interval: the table left by contdf stays; its negative levels
// are dashed.
void dash_table_in_force() {
  const int n = ncarg::cpgeti("NCL - NUMBER OF CONTOUR LEVELS");
  for (int i = 1; i <= n; ++i) {
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    const float v = ncarg::cpgetr("CLV - CONTOUR LEVEL VALUE");
    if (v <= -kTolerance) ncarg::cpsetc("CLD", kNegativeDash);
  }
}

}  // namespace

void conls(const Arbi& arbi, Contyr& contyr, float flow, float fhigh, float& finc, bool nozero,
          [[maybe_unused]] const Pppp& switches, float& cmax, float& cmin) {
  const bool explicit_levels = arbi.nreq > 0;
  const int n = arbi.narb;
  // The zero index belongs to the levels installed now: an earlier plot's
  // would hide one of these, or name a level this plot does not have.
  contyr.izero = -1;
  if (explicit_levels && (n < 1 || n > kMaxLevels)) stop_bad_explicit_count(n);

  // The range CONPACK found at its last CPRECT (the previous plot's, in a
  // line plot; 0 before the first).
  const float zmn = ncarg::cpgetr("ZMN - Z Minimum Value");
  const float zmx = ncarg::cpgetr("ZMX - Z Maximum Value");

  const bool usable_interval = finc >= kTolerance;
  if (explicit_levels) {
    explicit_range(arbi, n, finc, cmax, cmin);
  } else if (usable_interval && fhigh > flow) {
    if (too_many(level_count(flow, fhigh, finc))) {
      clipped_range(flow, fhigh, finc, zmn, zmx, cmax, cmin);
    } else {
      cmin = flow;
      cmax = fhigh;
    }
  } else {
    data_range(flow, fhigh, finc, zmn, zmx, cmax, cmin);
  }

  set_fixed_parameters();

  if (explicit_levels)
    install_explicit(arbi, n);
  else if (usable_interval && cmax > cmin)
    install_uniform(contyr, finc, nozero, cmax, cmin);
  else if (usable_interval)
    warn_empty_range(finc);
  else
    dash_table_in_force();
}

}  // namespace kestrel
