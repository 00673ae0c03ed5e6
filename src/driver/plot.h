// The stages of one plot, as the plot loop calls them:
//
//   read_card1 -> read_card2 -> read_card3 -> prepare_field -> setup_axes
//   -> take_pt33 -> draw_plot_kind -> finish_frame
//
// each declared in the header of its own file: cards_card1.h,
// cards_titles.h, field.h, axes.h, field_label.h, plot_kind.h, frame.h.
// Here: the cards and the section they all share.
#pragma once

#include <array>


namespace kestrel {

// Card 1, as read by "(10X,5E10.0,1X,2I2,2I5,I1,2I2)" and derived: FINC made
// positive for explicit levels (NREQ in arbi), IHL folded, PPPP set.
struct Card1 {
  float scale = 0, flo = 0, fhi = 0, finc = 0, aspect = 0;
  int kplot = 0;
  int iann = 0;
  int ihl = 0;  // folded once by 5, forced to -1 by a negative IANN
  bool nozero = false;  // KPLOT 1 and 3
  // "LOG X", "LOG Y", "LOG XY" in columns 62-75: logarithmic axes.
  bool log_x = false, log_y = false;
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

}  // namespace kestrel
