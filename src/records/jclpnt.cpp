#include "records/jclpnt.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "io/run_end.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/dirtst.h"
#include "records/host.h"
#include "records/jclpnt_card_feed.h"
#include "records/jclpnt_echo.h"
#include "records/jclpnt_records.h"
#include "records/jclpnt_same_file.h"
#include "records/ofappnd.h"

namespace kestrel {
namespace {

constexpr std::string_view UNDSCOR = "_";
constexpr std::string_view kOutput = "output=";
constexpr std::string_view kInput = "input=";

// An argument as stored: cut or blank-padded to 128 characters.
std::string stored(std::string_view text) {
  std::string s(text.substr(0, kArgLength));
  s.resize(kArgLength, ' ');
  return s;
}

// The file name in a stored argument from `skip` characters on, without
// trailing blanks (as a Fortran open takes it).
std::string file_of(const std::string& arg, std::size_t skip) {
  const std::size_t end = arg.find_last_not_of(' ');
  if (end == std::string::npos || end < skip) return {};
  return arg.substr(skip, end + 1 - skip);
}

bool begins(const std::string& arg, std::string_view prefix) {
  return std::string_view(arg).substr(0, prefix.size()) == prefix;
}

// Opens a unit on a file, created when missing; a file that can be neither
// opened nor created ends the run. The card deck and the data files are
// inputs: opened for reading only, so that they are never written and a
// pipe reaches its end.
void open_or_end(const Jclpntp& jclpntp, int unit, const std::string& name, units::Form form) {
  int err;
  if (jclpntp.append && unit != kCardUnit) {
    ofappnd(unit, name,
            form == units::Form::Unformatted ? "UNFORMATTED" : "FORMATTED",
            err);
  } else {
    err = units::connect(unit, name, form, units::Position::Start,
                         units::Access::Read);
  }
  if (err != 0)
    abort_run("kestrel: cannot open \"" + name + "\" for unit " +
              std::to_string(unit) + ": " + std::strerror(err));
}

void clear_records(Jclpnta& jclpnta, Jclpntr& jclpntr) {
  jclpnta = Jclpnta{};
  jclpntr.stdout_listing = true;
}

// Unit numbers beyond 100 have no place in the records; the program's own
// request list never holds one.
void check_request(int nf, std::span<const int> iu) {
  if (nf < 0 || static_cast<std::size_t>(nf) > iu.size())
    throw std::invalid_argument("jclpnt: NF does not match the unit list");
  for (int k = 0; k < nf; ++k)
    if (iu[k] < -kMaxUnits || iu[k] > kMaxUnits)
      throw std::invalid_argument("jclpnt: unit " + std::to_string(iu[k]) +
                                  " is outside -100..100");
}

}  // namespace

void jclpnt(Jclpnta& jclpnta, Jclpntd& jclpntd, const Jclpntp& jclpntp, Jclpntr& jclpntr, int& nf,
            std::span<const int> iu, const std::vector<std::string>& args) {
  clear_records(jclpnta, jclpntr);
  if (nf > kMaxArgs) xit("JCLPNT", -1);
  check_request(nf, iu);
  const std::span<const int> IU = iu.first(static_cast<std::size_t>(nf));

  const int n_arg = args.empty() ? 0 : static_cast<int>(args.size()) - 1;
  if (n_arg > nf) xit("JCLPNT", -2);

  bool c5 = false;
  for (int u : IU) c5 = c5 || u == 5;
  for (int u : IU) {
    const int unit = std::abs(u);
    if (c5 && (unit == kSharedCardUnit || unit == kRestCardUnit)) xit("JCLPNT", -3);
  }

  machtyp.MACHINE = me32o64();
  machtyp.INTSIZE = inteflt();

  nf = 0;
  for (int u : IU)
    if (u == kCardUnit || u == kListingUnit) ++nf;

  // A name longer than 128 characters is never opened under its cut form
  // (that would be some other file); the echo ends the run for it (-7).
  std::vector<bool> cut_names(static_cast<std::size_t>(n_arg));
  for (int i = 1; i <= n_arg; ++i) {
    const int u = IU[i - 1];
    const std::string& raw = args[i];
    std::string& ARG = jclpnta.ARG[i - 1];
    ARG = stored(raw);
    const bool cut = raw.find_last_not_of(' ') + 1 > std::size_t{kArgLength};
    cut_names[static_cast<std::size_t>(i - 1)] = cut;
    if (file_of(ARG, 0) == UNDSCOR) continue;
    if (i == 1 && jclpntd.DIRSW)
      dirtst(ARG, jclpntd.DIRSW, jclpntd.DIRLEN, jclpntd.DIRPATH);
    for (int k = 0; k < i - 1; ++k)
      if (jclpnta.ARG[k] == ARG) xit("JCLPNT", -4);

    if (u == kListingUnit || begins(ARG, kOutput)) {
      jclpntr.stdout_listing = false;
      int ios = 0;  // a listing that cannot be opened leaves the listing unit as it was
      if (begins(ARG, kOutput)) {
        if (!cut) ofappnd(kListingUnit, file_of(ARG, kOutput.size()), "FORMATTED", ios);
      } else {
        if (!cut) ofappnd(kListingUnit, file_of(ARG, 0), "FORMATTED", ios);
        ARG = stored(std::string(kOutput) + ARG);
      }
      continue;
    }
    if (u == kCardUnit || begins(ARG, kInput)) {
      if (!c5) xit("JCLPNT", -5);
      const bool prefixed = begins(ARG, kInput);
      if (!cut)
        open_or_end(jclpntp, kCardUnit, file_of(ARG, prefixed ? kInput.size() : 0),
                    units::Form::Formatted);
      if (!prefixed) ARG = stored(std::string(kInput) + ARG);
      c5 = false;
      continue;
    }
    if (u == 0) xit("JCLPNT", -6);
    const int unit = std::abs(u);
    if (!(i == 1 && jclpntd.DIRSW) && !cut)
      open_or_end(jclpntp, unit, file_of(ARG, 0),
                  u > 0 ? units::Form::Unformatted : units::Form::Formatted);
    ++nf;
  }

  check_distinct_files(c5);
  jclpnt_echo(jclpnta, jclpntr, args.empty() ? std::string() : args[0], n_arg, cut_names);
  if (c5) jclpnt_card_feed();
}

void jclpnt(Jclpnta& jclpnta, Jclpntd& jclpntd, const Jclpntp& jclpntp, Jclpntr& jclpntr, int& nf,
            std::initializer_list<int> iu, int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  jclpnt(jclpnta, jclpntd, jclpntp, jclpntr, nf, std::span<const int>(iu.begin(), iu.size()), args);
}

}  // namespace kestrel
