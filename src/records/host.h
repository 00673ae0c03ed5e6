// The host description shared by every reader of labelled record files, and
// the small probes that fill it.
//
// The file format is defined in 64-bit big-endian words; the reader works on
// 32-bit host words. This build runs on little-endian hosts with 32-bit
// integers and IEEE binary32/binary64 reals only; check_host() refuses any
// other host at start-up rather than letting it misread files.
#pragma once

#include <cstdint>
#include <string_view>

namespace kestrel {

// Named static record: host words per 64-bit file word (MACHINE) and host
// words per host real (INTSIZE). 2 and 1 on every host this build supports.
struct Machtyp {
  int MACHINE = 2;
  int INTSIZE = 1;
};
extern Machtyp machtyp;

// Sets machtyp from the probes and refuses (abort_run, exit status 134) a
// host whose integers, reals or byte order this build does not handle. The
// driver calls it once at start-up, before any record is read.
void check_host();

// Subnormal inputs and results are taken as zero (MXCSR DAZ and FTZ): the
// unpacking of packed records relies on it, in the program and in the
// tools that read records as it does.
void set_floating_point_mode();

// True on a little-endian host.
bool lendian();

// Reverses the NBYTES bytes of WORD in place. Host words are 4 bytes here, so
// NBYTES must be 4; anything else stops the run with
// "REVERSE CALLED WITH INVALID NBYTES".
void reverse(int32_t& WORD, int NBYTES);


// Probes for MACHINE (1: a host integer covers a 64-bit file word, 2: half
// of one) and INTSIZE (1: a host real is as wide as a host integer, 2: twice
// as wide). The argument is not used.
int me32o64(int DUMMY = 0);
int inteflt(int DUMMY = 0);

}  // namespace kestrel
