#include "run/jclpnt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "io/layout.h"
#include "io/ends.h"
#include "io/text.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/host.h"
#include "run/card_feed.h"
#include "run/termination.h"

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

// The listing is opened like every other file: one that can be neither
// opened nor created ends the run at once, as a unit that cannot be
// written does, rather than going unnoticed to the standard output.
void open_listing(const std::string& name) {
  int ios = 0;
  ofappnd(kListingUnit, name, "FORMATTED", ios);
  if (ios == 0) return;
  units::close_all();
  std::fflush(stdout);
  std::fprintf(stderr, "kestrel: cannot open \"%s\" for unit %d (the listing): %s\n", name.c_str(),
               kListingUnit, std::strerror(ios));
  std::fflush(stderr);
  throw RunEnd{kUnwritten};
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
  if (nf > kMaxArgs) xit(End::TooManyUnits);
  check_request(nf, iu);
  const std::span<const int> IU = iu.first(static_cast<std::size_t>(nf));

  const int n_arg = args.empty() ? 0 : static_cast<int>(args.size()) - 1;
  if (n_arg > nf) xit(End::MoreArgumentsThanUnits);

  bool c5 = false;
  for (int u : IU) c5 = c5 || u == 5;
  for (int u : IU) {
    const int unit = std::abs(u);
    if (c5 && (unit == kSharedCardUnit || unit == kRestCardUnit)) xit(End::CardFeedUnitWithUnit5);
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
      if (jclpnta.ARG[k] == ARG) xit(End::RepeatedArgument);

    if (u == kListingUnit || begins(ARG, kOutput)) {
      jclpntr.stdout_listing = false;
      const bool prefixed = begins(ARG, kOutput);
      if (!cut) open_listing(file_of(ARG, prefixed ? kOutput.size() : 0));
      if (!prefixed) ARG = stored(std::string(kOutput) + ARG);
      continue;
    }
    if (u == kCardUnit || begins(ARG, kInput)) {
      if (!c5) xit(End::SecondCardDeck);
      const bool prefixed = begins(ARG, kInput);
      if (!cut)
        open_or_end(jclpntp, kCardUnit, file_of(ARG, prefixed ? kInput.size() : 0),
                    units::Form::Formatted);
      if (!prefixed) ARG = stored(std::string(kInput) + ARG);
      c5 = false;
      continue;
    }
    if (u == 0) xit(End::UnitZero);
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

// ---- The echo of the command line on the listing ----------------------------

namespace {

constexpr std::size_t kLineLength = 512;  // LINE, the echo buffer

// The argument as stored without its trailing blanks.
std::string_view text_of(const std::string& arg) {
  const std::size_t end = arg.find_last_not_of(' ');
  return std::string_view(arg).substr(0, end == std::string::npos ? 0 : end + 1);
}

void write_chars(const Layout& layout, std::string_view text) {
  Values items;
  append_chars(items, text);
  write(kListingUnit, layout, items);
}

[[noreturn]] void name_too_long(const std::string& arg) {
  static const Layout kNameWarning(
      "(/,'*** WARNING: FILE NAME ',/,4X,A128,/,"
      "'*** TRUNCATED ON RECONSTRUCTED COMMAND LINE.')");
  write(kListingUnit, kNameWarning, {std::string_view(arg)});
  xit(End::ArgumentTooLong);
}

void write_cut(std::string line) {
  static const Layout kEchoCut("('0** ',A512)");
  static const Layout kCutWarning(
      "(/,'*** WARNING: RECONSTRUCTED COMMAND LINE TRUNCATED',"
      "' TO 512 CHARACTERS.')");
  line.resize(kLineLength, ' ');
  write(kListingUnit, kEchoCut, {std::string_view(line)});
  write(kListingUnit, kCutWarning, {});
}

void write_uncut(const Jclpntr& jclpntr, std::string line) {
  static const Layout kEchoStdout("('0** ',512A1)");
  static const Layout kEchoFile("(' ** ',512A1)");
  if (jclpntr.stdout_listing) {
    write_chars(kEchoStdout, line);
    return;
  }
  // The closing marks go in as far as the 512-character buffer has room.
  line += " **";
  if (line.size() > kLineLength) line.resize(kLineLength);
  write_chars(kEchoFile, line);
}

}  // namespace

void jclpnt_echo(const Jclpnta& jclpnta, const Jclpntr& jclpntr, const std::string& program,
                 int n_arg, const std::vector<bool>& cut_names) {
  std::string line(text_of(program.substr(0, kLineLength)));
  bool cut = false;
  if (n_arg > 0) {
    if (line.size() < kLineLength)
      line += '(';
    else
      cut = true;
  }
  for (int j = 0; j < n_arg; ++j) {
    const std::string& arg = jclpnta.ARG[j];
    const std::string_view text = text_of(arg);
    // Checked for every argument, even past a cut echo, so that no run goes
    // on with a name that was cut.
    if (text.size() >= static_cast<std::size_t>(kArgLength) ||
        cut_names[static_cast<std::size_t>(j)])
      name_too_long(arg);
    if (cut) continue;
    // An argument is echoed whole with its separator, or the echo is cut.
    if (line.size() + text.size() + 1 > kLineLength) {
      line += text.substr(0, kLineLength - line.size());
      cut = true;
      continue;
    }
    line += text;
    line += j + 1 == n_arg ? ')' : ',';
  }
  if (cut)
    write_cut(line);
  else write_uncut(jclpntr, line);
}

// ---- One file under two names -------------------------------------------------

namespace {

constexpr int kListing = kListingUnit;

struct Identity {
  std::string name;
  int unit = 0;  // 0 for a file the run writes itself
  dev_t device = 0;
  ino_t inode = 0;
  bool same(const Identity& o) const {
    return device == o.device && inode == o.inode;
  }
};

// The files of the bound units, and of an unbound listing on standard
// output when that is a regular file.
std::vector<Identity> bound_files() {
  std::vector<Identity> ids;
  for (int unit = 1; unit <= kMaxUnits; ++unit) {
    Identity id;
    id.unit = unit;
    if (units::is_connected(unit) &&
        units::file_identity(unit, id.device, id.inode)) {
      id.name = units::file_name(unit);
      ids.push_back(id);
    }
  }
  struct stat st {};
  if (!units::is_connected(kListing) && ::fstat(STDOUT_FILENO, &st) == 0 &&
      S_ISREG(st.st_mode))
    ids.push_back({"standard output", kListing, st.st_dev, st.st_ino});
  return ids;
}

std::vector<Identity> own_files(bool card_feed) {
  std::vector<std::string> names = {"gmeta", "aaasput", "fort.44"};
  if (card_feed)
    names.insert(names.end(), {"Ftn_Unit_5", "Input_Cards", "Scratch"});
  std::vector<Identity> ids;
  for (const std::string& name : names) {
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0)
      ids.push_back({name, 0, st.st_dev, st.st_ino});
  }
  return ids;
}

[[noreturn]] void same_file(const Identity& a, const Identity& b, End end) {
  std::fflush(stdout);
  std::fprintf(stderr, "kestrel: \"%s\" and \"%s\" are the same file\n",
               a.name.c_str(), b.name.c_str());
  if (a.unit == kListing || b.unit == kListing)
    units::connect(kListing, "/dev/null", units::Form::Formatted,
                   units::Position::Append, units::Access::Append);
  xit(end);
}

}  // namespace

void check_distinct_files(bool card_feed) {
  const std::vector<Identity> bound = bound_files();
  for (std::size_t i = 0; i < bound.size(); ++i)
    for (std::size_t k = i + 1; k < bound.size(); ++k)
      if (bound[i].same(bound[k])) same_file(bound[i], bound[k], End::RepeatedArgument);
  for (const Identity& own : own_files(card_feed))
    for (const Identity& b : bound)
      if (b.same(own)) same_file(b, own, End::FileTheRunWrites);
}

// ---- The directory test of the directory mode ------------------------------------

// The file system answers directly: no outside command is run, so no name
// can change what a command does.
void dirtst(std::string_view NAME, bool& DIRSW, int& DIRLEN,
            std::string& DIRPATH) {
  DIRSW = false;
  const std::string_view name = NAME.substr(0, NAME.find_last_not_of(' ') + 1);
  DIRLEN = static_cast<int>(name.size());
  if (name.empty()) return;
  std::error_code ec;
  const std::filesystem::path path(name);
  if (!std::filesystem::is_directory(path, ec)) return;
  std::string full = std::filesystem::absolute(path, ec).lexically_normal();
  if (ec) return;
  if (full.size() > 1 && full.back() == '/') full.pop_back();
  full.resize(kArgLength, ' ');
  DIRPATH = full;
  DIRLEN = lstrend(DIRPATH);
  DIRSW = true;
}

// ---- A unit opened at the end of its file ------------------------------------------

void ofappnd(int lun, const std::string& fname, const std::string& form,
             int& ios) {
  const auto f = form == "UNFORMATTED" ? units::Form::Unformatted
                                       : units::Form::Formatted;
  ios = units::connect(lun, fname, f, units::Position::Append,
                       units::Access::Append);
}

}  // namespace kestrel
