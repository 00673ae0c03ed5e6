// The merge of the run's graphics output "gmeta" into the accumulated
// output "aaasput", both in the working directory.
#pragma once

#include <chrono>
#include <cstdio>

#include "output/output_kind.h"

namespace kestrel {

// How long a merge waits for another process's merge into the same
// "aaasput" before it gives up (exit status 255, nothing lost).
constexpr std::chrono::milliseconds kMergeLockWait{120'000};

// Append the pages of "gmeta" of `kind`, the kind the workstation drew, to
// "aaasput": metafile records spliced, or, for NCAROUTPUT "PS", PostScript
// pages renumbered; for "PDF", "PNG", "SVG" or "EPS" the pages go to
// "aaasput.pdf" or the frame files "aaasput.000001.png" on. Output of another format already there
// (or a run file not of the kind asked for) is refused, nothing touched. Returns 0, or 255 after a
// failure that it has reported on standard error.
//
// The metafile and PostScript merges are all or nothing: after any failure
// "aaasput" is as it was. Both files must be regular files; "aaasput" is
// created when missing (through a symbolic link to a file not yet there)
// and locked (flock) while the merge works, waiting at most `lock_wait`
// for another holder.
int merge_output(OutputKind kind, std::chrono::milliseconds lock_wait);
int merge_output(OutputKind kind);

class Splice;

// The merge on open files: the rest of `gmeta` from its start joined to
// `acc` by `splice` (metafile_splice() or postscript_splice()). One splice
// joins file after file to one `acc` as runs one after another do, without
// reading `acc` again (its PostScript page count carries on): time linear
// in the bytes merged. 0, or 255 after a failure reported on standard
// error (naming "gmeta" and "aaasput"). kestrel-pages merges files with it.
int splice_streams(Splice& splice, std::FILE* gmeta, std::FILE* acc);

// merge_output() for the end of a run, after every unit is closed: a failed
// merge ends the run with exit status 255 (throws RunEnd), a good one
// returns.
void putmeta(OutputKind kind);

}  // namespace kestrel
