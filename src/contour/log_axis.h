// The numbers of a logarithmic axis. AUTOGRAPH numbers a logarithmic axis
// only at its decades (10, 100, 1000); a pressure axis wants 1000, 700, 500,
// 300, 200, 100. AUTOGRAPH places major ticks at whole numbers of an axis's
// label system, and the label system is the program's to define (AGUTOL):
// the round values within the axis become the whole numbers 1, 2, 3, ...,
// the user system mapped between them linearly in the logarithm, and
// AGCHNL writes each whole number as the value it stands for. The ticks so
// stand where their values lie on the logarithmic axis.
#pragma once

#include <string>
#include <vector>

namespace kestrel {

struct LogAxisScale {
  // Ascending, all above 0: the round values within the axis, and one more
  // beyond each end so that the mapping covers the whole axis. Empty when
  // the axis is not logarithmic.
  std::vector<float> values;
  bool active() const { return values.size() >= 2; }
};

// The scales of the bottom (X) and left (Y) axes of the plot being drawn.
struct LogAxes {
  LogAxisScale x, y;
};

// The round values for an axis from `lo` to `hi` (both above 0, either
// order): 1, 2, 3, 5, 7 times the powers of ten over up to two and a half
// decades, 1, 2, 5 times them over up to four, the powers alone beyond.
LogAxisScale log_axis_scale(float lo, float hi);

// User value -> label value (the 1-based place among the round values,
// fractional between them) and back.
float log_axis_label(const LogAxisScale& s, float user);
float log_axis_user(const LogAxisScale& s, float label);

// The text for a round value: in full, without an exponent ("1000", "0.5").
std::string log_axis_text(float value);

// AGUTOL for an axis: FUNS 0 the identity, else the scale's mapping in the
// direction IDMA gives (> 0 user to label).
float agutol(const LogAxisScale& s, float funs, int idma, float vinp);

// AGCHNL for an axis with a scale: the label value, a whole number, written
// as the round value it stands for. Without a scale nothing changes.
void agchnl(const LogAxisScale& s, float vils, char* chrm, int mcim, int& ncim, int& ipxm,
            int& ncie);

}  // namespace kestrel
