// The lengths shortn gave the plot title and the two axis titles. They live
// for the whole run: a plot that does not shorten a title keeps the length
// the previous plot left.
#pragma once

namespace kestrel {

struct TitleLengths {
  int ntitle = 0;  // NTITLE
  int nxl = 0;     // NXL
  int nyl = 0;     // NYL
};

extern TitleLengths title_lengths;

}  // namespace kestrel
