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

// Before the workstation opens, while no other run works in the directory:
// removes the run files of `kind` ("gmeta", "gmeta.pdf", the frame files)
// that an earlier run left, so that whatever the merge finds was drawn by
// this run, and the temporary files ".gmeta*.partial-XXXXXX" of a run
// killed while it cut its pages. A device or a pipe at such a name is left
// as it stands when it can be written to (the library writes through it). Returns why a name cannot
// serve the run (a file that cannot be removed, a symbolic link, which the run never writes
// through: another user may have planted it), or an empty text.
std::string clear_run_files(OutputKind kind);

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
