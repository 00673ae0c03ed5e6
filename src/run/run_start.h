// The start of a run and the last step of every way out of it: the guards
// taken, the host checked, the units bound from the command line and the
// graphics opened; at the end, every unit written out and the exit status
// of whatever ended the run.
#pragma once

#include "run/jclpnt.h"

namespace kestrel {

// The records of the command-line binding, written once at start-up.
struct Binding {
  Jclpnta jclpnta;
  Jclpntd jclpntd;
  Jclpntp jclpntp;
  Jclpntr jclpntr;
};

// Everything before the first card is read: the working directory held,
// the library's own end guarded, the host checked, the data file on unit
// 11, the card deck on 5 and the listing on 6 bound, unit 6 shared with the
// library, and the graphics workstation opened.
void start_run(Binding& binding, int argc, char** argv);

// Called inside a catch block: ends the run that the exception in flight
// stopped (a RunStop is ended through the run's end, a RunEnd carries its
// status, anything else is an abort with 134), writes out and closes every
// unit, and returns the process's exit status.
int finish_run();

}  // namespace kestrel
