// The accumulation of the upright kinds: a PDF run's pages appended to
// "aaasput.pdf"; PNG, SVG and EPS frames kept as "aaasput.000001.png" and
// on, numbered on from the frames already there.
#pragma once

#include "output/output_kind.h"

namespace kestrel {

// Appends the run's pages of `kind` (PDF, PNG, SVG or EPS) to the
// accumulated output. Returns 0, or 255 after a failure that it has
// reported on standard error; the accumulated output is then as it was.
int merge_new_kind(OutputKind kind);

// The frame kinds (PNG, SVG, EPS): the run's frames added to the working
// directory's all together or not at all (merge_frames.cpp). The same
// status and report as merge_new_kind.
int merge_frames(OutputKind kind);

}  // namespace kestrel
