// The stages of one plot, as the plot loop calls them:
//
//   read_card1 -> read_card2 -> read_card3 -> prepare_field -> setup_axes
//   -> take_pt33 -> draw_plot_kind -> finish_frame
//
// each declared in the header of its own file: deck/plot_cards.h, field.h,
// axes.h, field_label.h, plot_kind.h, frame.h. The cards are read by
// src/deck/ (deck/cards.h); here is the section they all share.
#pragma once

#include "deck/cards.h"

namespace kestrel {

// The prepared section: F(j, i) at f[(j-1) + (i-1)*nt], j = 1..nt records,
// i = 1..lx points.
struct Section {
  float* f = nullptr;
  int nt = 0;
  int lx = 0;
};

}  // namespace kestrel
