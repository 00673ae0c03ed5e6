// Command-line file binding: the first thing a run does. Binds the files
// named on the command line to the requested units, echoes the command line
// on the listing and, when unit 5 is requested but no argument binds it,
// feeds it from the shared card file "Input_Cards".
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// ---- What the binding bound, and how ----------------------------------------------
// The named records of `jclpnt`. The run holds them and hands them to
// jclpnt, which clears or overwrites them on every call and is the only one
// to read them. ARG is 0-based: ARG[i-1] holds argument i.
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

// `nf` in: the number of requested units (the first nf of `iu`); out: the
// number of units bound. A positive unit asks for
// an unformatted file, a negative one for a formatted file; 5 is the card
// deck, 6 the listing. `args` holds argument 0 (the program's name as
// invoked) and the command-line arguments. Fatal conditions end the run
// through xit with the binding's named ends; a file that can be neither opened nor
// created through abort_run (exit status 134). The arguments as stored go
// to `jclpnta`, the listing's kind to `jclpntr`; `jclpntd` and `jclpntp`
// select the directory mode and the append switch.
void jclpnt(Jclpnta& jclpnta, Jclpntd& jclpntd, const Jclpntp& jclpntp, Jclpntr& jclpntr, int& nf,
            std::span<const int> iu, const std::vector<std::string>& args);

// The same on main()'s argc/argv: jclpnt(..., NF, {11, 5, 6}, argc, argv).
void jclpnt(Jclpnta& jclpnta, Jclpntd& jclpntd, const Jclpntp& jclpntp, Jclpntr& jclpntr, int& nf,
            std::initializer_list<int> iu, int argc, const char* const* argv);

// ---- The echo of the command line on the listing --------------------------------
// Writes the echo of the command line on unit 6, in the form `jclpntr`
// selects, from argument 0 and the stored arguments jclpnta.ARG[0..n_arg-1];
// ends the run with
// xit(End::ArgumentTooLong) after the file-name warning for an argument of 128
// characters or more, or one whose name had to be cut (`cut[j]`).
void jclpnt_echo(const Jclpnta& jclpnta, const Jclpntr& jclpntr, const std::string& program,
                 int n_arg, const std::vector<bool>& cut);

// ---- One file under two names ------------------------------------------------------
// The units bound by jclpnt are compared by the files themselves (device and
// inode), not by their names.
// Ends the run through xit before anything is written when
// two bound units share a file (End::RepeatedArgument), or a unit is on a file that the run
// itself writes: "gmeta", "aaasput", the failure flag "fort.44" and, when
// the card feed is to run (`card_feed`), its "Ftn_Unit_5", "Input_Cards"
// and "Scratch" (End::FileTheRunWrites). The standard output counts as unit 6 when no
// argument bound it. When the listing is one of the pair, the termination
// line goes nowhere, so that it cannot land in the other file.
void check_distinct_files(bool card_feed);

// ---- The directory test of the directory mode (never switched on here) ----------
// DIRSW <- whether NAME (trailing blanks ignored) names a directory; when it
// does, DIRPATH <- its absolute path blank-padded to 128 characters and
// DIRLEN <- the length of that path. Otherwise DIRLEN is NAME's length.
void dirtst(std::string_view NAME, bool& DIRSW, int& DIRLEN,
            std::string& DIRPATH);

// ---- A unit opened at the end of its file --------------------------------------------
// Opens unit `lun` on `fname` with the form "FORMATTED" or "UNFORMATTED",
// created when missing, positioned at its end. `ios` gets 0 on success, else
// the errno of the failed open. Writes no message.
void ofappnd(int lun, const std::string& fname, const std::string& form,
             int& ios);

}  // namespace kestrel
