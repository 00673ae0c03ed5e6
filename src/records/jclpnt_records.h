// The named records of the command-line binding `jclpnt`: what it bound and
// how. The run holds them and hands them to jclpnt, which clears or
// overwrites them on every call and is the only one to read them. ARG is
// 0-based: ARG[i-1] holds argument i.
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

}  // namespace kestrel
