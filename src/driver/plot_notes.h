// What a plot drew, said on standard error where the picture alone would
// mislead: the factor the automatic scale multiplied the values by, and a
// plot that drew no contour line at all, with the reason and what to change.
// The listing is not touched.
#pragma once

#include <string>
#include <vector>

#include "driver/plot.h"

namespace kestrel {

// "plot 2: values multiplied by 100 (SCALE 0)"; empty for a factor of 1.
std::string scale_note(int nplot, float scale);

// What decides whether a plot's contour lines cross its data.
struct DrawnLevels {
  long data_points = 0;      // values that are not missing
  float zmin = 0, zmax = 0;  // their extremes, after scaling
  std::vector<float> drawn;  // the levels CONPACK draws a line for
  float cmin = 0, cmax = 0;  // the contour range chosen, as the picture states it
  bool explicit_levels = false;  // from level cards
  bool automatic = false;        // limits chosen by SCALE 0
  float scale = 1;               // the factor the values were multiplied by
};

// "plot 1: FHI 10 is below FLO 50: ..." for a card 1 whose SCALE is given
// and whose uniform levels run downward; empty otherwise.
std::string card1_note(int nplot, const Card1& c1, bool explicit_levels);

// "plot 1: no contour line drawn: ..." with what to change; empty when a
// drawn level lies strictly between the smallest and largest value.
std::string no_line_note(int nplot, const DrawnLevels& d);

// The section's data and the levels in force in CONPACK after the plot's
// contouring.
DrawnLevels drawn_levels(const Section& s);

// Writes a note, when there is one, as a line on standard error.
void say_note(const std::string& note);

// The no-line note of a plot just contoured (KPLOT 0 to 3); `automatic`:
// card 1 asked for SCALE 0.
void note_contour_lines(int nplot, const Section& s, const Card1& c1, bool automatic,
                        bool explicit_levels, float cmin, float cmax);

}  // namespace kestrel
