// Frame files: the PNG, SVG and EPS kinds keep one file per frame, the
// run's in "gmeta.png" (a run of one frame) or "gmeta.000001.png" on (as the
// library names several), the accumulated ones in "aaasput.000001.png" on.
#pragma once

#include <string>
#include <vector>

#include "output/output_kind.h"

namespace kestrel {

// The run's frame files of `kind` in the working directory, in frame order.
std::vector<std::string> run_frames(OutputKind kind);

// Removes the frame files of `kind` an earlier run left, so that the
// library's new ones are the only ones.
void remove_run_frames(OutputKind kind);

// The highest frame number of the accumulated frame files of `kind` in the
// working directory, 0 when there are none.
int last_accumulated_frame(OutputKind kind);

// Every accumulated frame file of any frame kind, with its kind.
struct FrameFile {
  std::string name;
  OutputKind kind;
};
std::vector<FrameFile> accumulated_frames();

}  // namespace kestrel
