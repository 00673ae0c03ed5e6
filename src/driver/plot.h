// The stages of one plot, as the plot loop calls them:
//
//   read_card1 -> read_card2 -> read_card3 -> prepare_field -> setup_axes
//   -> take_pt33 -> draw_plot_kind -> finish_frame
//
// declared in deck/plot_cards.h, driver/field.h (prepare_field, take_pt33),
// driver/axes.h, driver/plot_kinds.h and driver/frame.h. What the cards say
// is in deck/cards.h; here is the section they all share.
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
