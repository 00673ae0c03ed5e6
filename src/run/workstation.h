// The start of the run's one graphics workstation: GKS and workstation 1 on
// "gmeta", an NCAR metafile or, with NCAROUTPUT set to "PS", PostScript; with
// "PDF", "PNG", "SVG" or "EPS" an upright page in "gmeta.pdf", "gmeta.png"
// (frames "gmeta.000001.png" on when there are several), "gmeta.svg" (the
// same) or "gmeta.eps".
#pragma once

#include "output/output_kind.h"

namespace kestrel {

// Open GKS and open and activate workstation 1 (connection 48) on "gmeta"
// for `kind`, the kind NCAROUTPUT asked for at the run's start. A
// workstation that the library could not open aborts the run (RunEnd with
// exit status 134).
void pstart(OutputKind kind);

// The kind the workstation was opened for, which the merge at the end of
// the run joins (the metafile before pstart).
OutputKind workstation_kind();

// Forgets the kind of an earlier pstart, as a new process starts (tests
// that open several workstations in one process).
void reset_workstation_for_tests();

}  // namespace kestrel
