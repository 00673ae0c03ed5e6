// The stages of one plot, as the plot loop calls them:
//
//   read_card1 -> read_card2 -> read_card3 -> prepare_field -> setup_axes
//   -> take_pt33 -> draw_plot_kind -> finish_frame
//
// Card reading and field preparation live in cards*.cpp and field*.cpp; the
// axes, the contour and shading sequence and the frame in axes*.cpp,
// sequence*.cpp and frame.cpp.
#pragma once

#include <array>

#include "driver/blanck.h"
#include "driver/icom.h"

namespace kestrel {

struct Run;            // driver/run.h
struct Pppp;           // contour/pppp.h
struct Arbi;           // contour/arbi.h
struct LevelExtremes;  // driver/level_extremes.h
struct Fillcb;         // shading/fillcb.h

// Card 1, as read by "(10X,5E10.0,1X,2I2,2I5,I1,2I2)" and derived: FINC made
// positive for explicit levels (NREQ in arbi), IHL folded, PPPP set.
struct Card1 {
  float scale = 0, flo = 0, fhi = 0, finc = 0, aspect = 0;
  int kplot = 0;
  int iann = 0;
  int ihl = 0;  // folded once by 5, forced to -1 by a negative IANN
  bool nozero = false;  // KPLOT 1 and 3
};

// Card 2 "(20A1,2E10.0,20A1,2E10.0)". Positions 21-23 of the axis titles
// are room for shortn's prefix and keep what the last shortn left there
// (character code 0 before the first), so Card2 lives as long as the run.
struct Card2 {
  std::array<char, 23> xlabel{};
  std::array<char, 23> ylabel{};
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// Card 3 "(80A1)": TITLE, positions 81-83 room for the prefix.
struct Card3 {
  std::array<char, 83> title{};
};

// The prepared section: F(j, i) at f[(j-1) + (i-1)*nt], j = 1..nt records,
// i = 1..lx points.
struct Section {
  float* f = nullptr;
  int nt = 0;
  int lx = 0;
};

// ---- cards and field (driver spine) --------------------------------------
// Read card 1; false at the end of the deck. Checks and derivations made:
// the annotation switches into `pppp`, NREQ into `arbi`.
bool read_card1(Card1& c1, Pppp& pppp, Arbi& arbi);
void read_card2(Card2& c2);  // echoes; end of deck -> pxit -2
void read_card3(Card3& c3);  // echoes; end of deck -> pxit -3
// Pattern and shading-level cards into `fillcb` and `whitfg`, with their
// echoes.
void read_shading_cards(Fillcb& fillcb, int& whitfg);
// Explicit contour levels into `arbi`: NARB from NREQ, the -4/-5 check, the
// level cards.
void read_explicit_levels(Arbi& arbi, bool shaded);
// Read the records of unit 11 into the store G of `blanck` through the
// record buffer `icom`, transpose into F, scale. The label of the last
// record read is kept in `last_label`.
Section prepare_field(Card1& c1, Blanck& blanck, Icom& icom, LabelWords& last_label);
// PT33: the scaled section's value at record 3, point 3.
float take_pt33(const Section& s);
// The echo of the last record label.
void echo_record_label(const LabelWords& last_label);

// ---- drawing ----------------------------------------------------------
// Run-wide PLOTCHAR and AUTOGRAPH settings, once at start-up.
void runwide_settings();
// Per-plot text settings, shape, titles, axes and the grid mapping;
// returns ASPFLG.
int setup_axes(Card1& c1, Card2& c2, Card3& c3, const Pppp& pppp, const Section& s);
// The drawing stage by KPLOT: lines, shading under lines, or nothing.
void draw_plot_kind(Run& run, const Section& s, int aspflg);
// Information label (with the extremes of the latest levels), AGBACK,
// echo of the last record label, FRAME.
void finish_frame(const Card1& c1, const Pppp& pppp, const LevelExtremes& level_extremes,
                  const LabelWords& last_label, float pt33);

}  // namespace kestrel
