// The named static records of the command-line binding `jclpnt`: what it
// bound and how. Cleared or overwritten by every call; only jclpnt reads
// them. Arrays are 0-based: ARG[i-1] holds argument i, UNITFORM[u] and
// ARGPOS[u] are indexed by the unit number u itself (slot 0 unused).
#pragma once

#include <array>
#include <string>

namespace kestrel {

constexpr int kMaxArgs = 90;     // requested units and arguments
constexpr int kArgLength = 128;  // characters kept of an argument
constexpr int kMaxUnits = 100;   // unit numbers 1..100

// ARG: the arguments, blank-padded to 128 characters; one in the place of
// unit 5 or 6 without its prefix is kept with "input=" or "output=" in front.
struct Jclpnta {
  std::array<std::string, kMaxArgs> ARG;
};

// UNITLIST: the bound units in binding order. UNITFORM[u]: +1 unformatted,
// -1 formatted, 0 not bound.
struct Jclpntu {
  std::array<int, kMaxUnits> UNITLIST{};
  std::array<int, kMaxUnits + 1> UNITFORM{};
};

// ARGPOS[u]: the place i of unit u in the request list, plus 2.
struct Jclpntc {
  std::array<int, kMaxUnits + 1> ARGPOS{};
};

// Directory mode (never switched on in this program).
struct Jclpntd {
  bool DIRSW = false;
  int DIRLEN = 0;
  std::string DIRPATH;  // 128 characters, blank-padded
};

// The append switch: data files opened at their end (never on here).
struct Jclpntp {
  bool append = false;
};

// True while unit 6 is the standard output; selects the echo line's form.
struct Jclpntr {
  bool stdout_listing = true;
};

extern Jclpnta jclpnta;
extern Jclpntu jclpntu;
extern Jclpntc jclpntc;
extern Jclpntd jclpntd;
extern Jclpntp jclpntp;
extern Jclpntr jclpntr;

}  // namespace kestrel
