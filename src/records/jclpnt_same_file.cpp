/*
 * Compares files by device and inode from stat, not by name, to catch two units on one file or a
 * unit on a file the run writes. bound_files collects connected units 1..100, plus standard output
 * when the listing is unbound. own_files stats the run's fixed file names. check_distinct_files
 * compares pairs, and same_file ends the run at the first clash.
 */
#include "records/jclpnt_same_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/run_end.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/jclpnt_records.h"

namespace kestrel {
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
  // Only a regular file is compared by inode; a terminal or pipe on standard output is skipped.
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
    // A name that does not exist yet cannot collide, so it is left out.
    if (::stat(name.c_str(), &st) == 0)
      ids.push_back({name, 0, st.st_dev, st.st_ino});
  }
  return ids;
}

[[noreturn]] void same_file(const Identity& a, const Identity& b, int code) {
  // Flushed first so pending standard output comes out before the message on stderr.
  std::fflush(stdout);
  std::fprintf(stderr, "kestrel: \"%s\" and \"%s\" are the same file\n",
               a.name.c_str(), b.name.c_str());
  // Sending the listing to /dev/null keeps xit's termination line out of the other file of the
  // pair.
  if (a.unit == kListing || b.unit == kListing)
    units::connect(kListing, "/dev/null", units::Form::Formatted,
                   units::Position::Append, units::Access::Append);
  xit("JCLPNT", code);
}

}  // namespace

void check_distinct_files(bool card_feed) {
  const std::vector<Identity> bound = bound_files();
  for (std::size_t i = 0; i < bound.size(); ++i)
    for (std::size_t k = i + 1; k < bound.size(); ++k)
      if (bound[i].same(bound[k])) same_file(bound[i], bound[k], -4);
  for (const Identity& own : own_files(card_feed))
    for (const Identity& b : bound)
      if (b.same(own)) same_file(b, own, -8);
}

}  // namespace kestrel
