// kestrel-rec: list, dump and write labelled record files.
//
//   kestrel-rec list FILE
//   kestrel-rec dump FILE [N]
//   kestrel-rec pack [--kind K] [--name N] [--level L] [--step S] [--khem H]
//                    [--npack P] TEXT OUT
//   kestrel-rec cards DECK
//   kestrel-rec from-netcdf [options] FILE VAR OUT   (src/ingest/)
//   kestrel-rec from-grib [options] FILE OUT
//
// list and dump read with the program's own reader (recget, recup2), so what
// they show is what KESTREL sees. Exit status 0, 1 for a file that cannot be
// read or written, 2 for a wrong command line.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "contour/scale.h"
#include "contour/special_value.h"
#include "deck/card_edit.h"
#include "deck/deck_check.h"
#include "ingest/converter_command.h"
#include "ingest/from_grib.h"
#include "ingest/from_netcdf.h"
#include "ingest/input_guard.h"
#include "io/ends.h"
#include "io/standard_streams.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/host.h"
#include "records/label.h"
#include "records/packing_range.h"
#include "records/recget.h"
#include "records/record_writer.h"
#include "records/recup2.h"
#include "run/help_and_version.h"
#include "run/termination.h"

namespace {

using namespace kestrel;

constexpr int kUnit = 11;

const char* const kUsage =
    "usage: kestrel-rec list FILE\n"
    "       kestrel-rec dump FILE [N]\n"
    "       kestrel-rec pack [--kind K] [--name N] [--level L] [--step S]\n"
    "                        [--khem H] [--npack P] TEXT OUT\n"
    "       kestrel-rec cards DECK [DATA]\n"
    "       kestrel-rec cards DECK --set PLOT:NAME=VALUE... | --show PLOT\n"
    "       kestrel-rec --help | --version\n";

const std::string kHelp =
    std::string(kUsage) + ingest::kFromNetcdfUsage + ingest::kFromGribUsage +
    "\n"
    "Looks into labelled record files with KESTREL's own reader, writes them,\n"
    "and checks card decks with KESTREL's own card reader.\n"
    "\n"
    "  list FILE       one line per labelled record: number, KIND, STEP, NAME,\n"
    "                  LEVEL, LX, LY, KHEM, NPACK\n"
    "  dump FILE [N]   the label and the values of record N, or of every record\n"
    "  pack TEXT OUT   every non-blank line of TEXT, numbers separated by blanks,\n"
    "                  becomes a one-row record of OUT; every line must hold as\n"
    "                  many numbers as the first\n"
    "    --kind K      record kind (GRID)      --name N    record name (blank)\n"
    "    --level L     level (0)               --step S    step of the first record (0)\n"
    "    --khem H      KHEM (0)                --npack P   packing density, -32..32 (2)\n"
    "  cards DECK [DATA]\n"
    "                  every card of DECK, each field as KESTREL reads it, plot by\n"
    "                  plot, with warnings about what usually goes wrong; with the\n"
    "                  data file DATA, the scale SCALE 0 would choose\n"
    "    --set PLOT:NAME=VALUE  (repeatable) writes VALUE into field NAME of plot\n"
    "                  PLOT's cards (2:IANN=2, 1:YLABEL=\"DEPTH (M)\"); a value that\n"
    "                  does not fit or that the deck's rules refuse leaves DECK as\n"
    "                  it was (status 2)\n"
    "    --show PLOT   the fields of plot PLOT's cards by name, with their columns\n"
    "  from-netcdf FILE VAR OUT, from-grib FILE OUT\n"
    "                  a netCDF variable or GRIB messages as a section of\n"
    "                  records, with card 2 for it (man kestrel-rec)\n"
    "\n"
    "Exit status: 0; 1 for a file that cannot be read or written, or a malformed\n"
    "line; 2 for a wrong command line. cards: 0 for a clean deck, 1 for a deck\n"
    "with warnings, 2 for a deck on which KESTREL would end its run early.\n"
    "Manual: man kestrel-rec, man 5 kestrel-cards\n";

std::string usage() {
  return std::string(kUsage) + ingest::kFromNetcdfUsage + ingest::kFromGribUsage;
}

struct Failure {
  int status;
  std::string message;
};

[[noreturn]] void fail(const std::string& message, int status = 1) {
  throw Failure{status, message};
}

// ---- Checking the framing ---------------------------------------------------

uint32_t big_endian(const unsigned char b[4]) {
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) |
         uint32_t{b[3]};
}

// The labelled records of a file that are whole, and what is wrong after
// them ("" when nothing is).
struct Extent {
  int64_t count = 0;
  std::string damage;
};

// Walks the physical records of the file: how many whole labelled records
// it holds before a broken frame, an unpaired label or a label body shorter
// than 64 bytes, which is described with its place.
Extent count_records(const std::string& path) {
  // Measured, then read again: a pipe or a device (which could also hang
  // the open or never end) is refused.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    fail(path + ": is not a regular file");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) fail(path + ": cannot open: " + std::strerror(errno));
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
  int64_t offset = 0, frames = 0;
  std::string problem;
  while (offset < size && problem.empty()) {
    unsigned char head[4], tail[4];
    if (size - offset < 8) {
      problem = "a record frame cut short";
      break;
    }
    std::fseek(f, static_cast<long>(offset), SEEK_SET);
    if (std::fread(head, 1, 4, f) != 4) {
      problem = "cannot read";
      break;
    }
    const int64_t len = big_endian(head);
    if (offset + 8 + len > size) {
      problem = "a record of " + std::to_string(len) + " bytes runs past the end";
    } else {
      std::fseek(f, static_cast<long>(offset + 4 + len), SEEK_SET);
      if (std::fread(tail, 1, 4, f) != 4 || big_endian(tail) != len)
        problem = "the lengths around a record of " + std::to_string(len) +
                  " bytes do not agree";
      else if (frames % 2 == 0 && len < 64)
        problem = "a label record of " + std::to_string(len) +
                  " bytes (at least 64 are needed)";
    }
    if (problem.empty()) {
      offset += 8 + len;
      ++frames;
    }
  }
  std::fclose(f);
  if (problem.empty() && frames % 2 == 0) return {frames / 2, ""};
  if (problem.empty()) problem = "the last label record has no data record";
  return {frames / 2, path + ": corrupt file at byte " + std::to_string(offset) +
                          " (labelled record " + std::to_string(frames / 2 + 1) +
                          "): " + problem};
}

// ---- Reading with the program's reader ---------------------------------------

// The reader writes its messages on unit 6. They go to a scratch file that
// is shown on standard error when something failed, so that standard output
// holds only what was asked for.
struct Listing {
  std::string path;
  Listing() {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/kestrel-rec.XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) fail("kestrel-rec: cannot make a scratch file: " + std::string(std::strerror(errno)));
    ::close(fd);
    path = name;
    units::connect(kListingUnit, path, units::Form::Formatted);
  }
  ~Listing() { std::remove(path.c_str()); }
  void show() const {
    units::close(kListingUnit);
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) std::fprintf(stderr, "%s\n", line.c_str());
  }
};

void open_file(const std::string& path) {
  if (int err = units::connect_existing(kUnit, path, units::Form::Unformatted))
    fail(path + ": cannot open: " + std::strerror(err));
}

// A record the reader refuses ends the tool as it ends the program: the
// termination line on the listing, the notice and the hints.
void end_as_the_program(const RunStop& stop) {
  try {
    end_stopped_run(stop);
  } catch (const RunEnd&) {
  }
}

struct Reader {
  Listing listing;
  std::string path;
  int64_t count = 0;
  std::vector<int32_t> ibuf;
  int64_t maxpk = 0;

  std::string damage;  // what is wrong after the whole records

  explicit Reader(const std::string& p) : path(p) {
    const Extent e = count_records(p);
    count = e.count;
    damage = e.damage;
    open_file(p);
    // Any data record the file can hold fits.
    maxpk = static_cast<int64_t>(std::filesystem::file_size(p) / 4) + 16;
    ibuf.assign(static_cast<std::size_t>(maxpk) + kLabelWords, 0);
  }

  // Reads labelled record n (1-based, the next in the file).
  void next(int64_t n) {
    bool ok = false;
    try {
      recget(kUnit, -1, -1, -1, -1, ibuf.data(), maxpk, ok);
    } catch (const RunStop& stop) {
      end_as_the_program(stop);
      listing.show();
      fail(path + ": record " + std::to_string(n) +
           " has a label the reader refuses (the reader's lines above)");
    }
    if (!ok)
      fail(path + ": record " + std::to_string(n) +
           ": the data record is shorter than its label says");
  }

  std::vector<float> values(int64_t n) {
    try {
      std::vector<float> g(static_cast<std::size_t>(recup2_count(ibuf.data())));
      recup2(g.data(), ibuf.data());
      return g;
    } catch (const RunStop& stop) {
      end_as_the_program(stop);
      listing.show();
      fail(path + ": record " + std::to_string(n) +
           " holds values the reader refuses (the reader's lines above)");
    }
  }
};

std::string printable(int32_t word) {
  std::string s = name_text(word);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  return s;
}

std::string label_line(int64_t n, const int32_t* l) {
  char line[160];
  std::snprintf(line, sizeof line, "%6lld %-4s %10d %-4s %6d %6d %6d %6d %6d",
                static_cast<long long>(n), printable(l[kKind]).c_str(), l[kStep],
                printable(l[kName]).c_str(), l[kLevel], l[kLx], l[kLy], l[kKhem],
                l[kNpack]);
  return line;
}

// Every whole record is shown before the damage after them is reported.
int report_damage(const Reader& r) {
  if (!r.damage.empty()) fail(r.damage);
  return 0;
}

int list(const std::string& path) {
  Reader r(path);
  for (int64_t n = 1; n <= r.count; ++n) {
    r.next(n);
    std::printf("%s\n", label_line(n, r.ibuf.data()).c_str());
  }
  return report_damage(r);
}

bool text_kind(const int32_t* l) {
  const int p = l[kNpack] < 0 ? -l[kNpack] : l[kNpack];
  return p <= 1 && (is_kind(l, "LABL") || is_kind(l, "CHAR"));
}

void dump_record(Reader& r, int64_t n) {
  std::printf("record %s\n", label_line(n, r.ibuf.data()).c_str());
  const std::vector<float> g = r.values(n);
  if (text_kind(r.ibuf.data())) {
    std::string text(reinterpret_cast<const char*>(g.data()), 4 * g.size());
    std::printf("text \"%s\"\n", text.c_str());
    return;
  }
  for (float v : g) std::printf("%.9g\n", static_cast<double>(v));
}

// The extremes of every value of every record, as a run stacks them.
DeckData deck_data(const std::string& path) {
  Reader r(path);
  DeckData d;
  d.name = path;
  d.automatic_scale = [](float& flo, float& fhi, float& finc, float& scale, const float* f,
                         int n, int nlevs) { precon2(flo, fhi, finc, scale, f, n, 1, nlevs); };
  for (int64_t n = 1; n <= r.count; ++n) {
    r.next(n);
    for (float v : r.values(n)) {
      if (!is_data(v)) continue;
      if (d.points == 0 || v < d.amin) d.amin = v;
      if (d.points == 0 || v > d.amax) d.amax = v;
      ++d.points;
    }
  }
  report_damage(r);
  return d;
}

int check_cards(const std::string& deck, const std::string& data) {
  const DeckData d = deck_data(data);
  return check_deck_file(deck, &d);
}

// The values of --set PLOT:NAME=VALUE from argument 3 on; any other
// argument is a wrong command line.
std::vector<std::string> set_options(int argc, char** argv) {
  std::vector<std::string> specs;
  for (int i = 3; i < argc; i += 2) {
    if (std::string(argv[i]) != "--set" || i + 1 >= argc) fail(usage(), 2);
    specs.emplace_back(argv[i + 1]);
  }
  return specs;
}

int64_t parse_count(const std::string& text, const char* what) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE)
    fail(std::string("kestrel-rec: ") + what + " '" + text + "' is not a whole number", 2);
  return v;
}

int dump(const std::string& path, std::optional<int64_t> only) {
  Reader r(path);
  if (only && (*only < 1 || *only > r.count)) {
    report_damage(r);
    fail(path + ": no record " + std::to_string(*only) + " (the file holds " +
         std::to_string(r.count) + ")");
  }
  for (int64_t n = 1; n <= (only ? *only : r.count); ++n) {
    r.next(n);
    if (!only || n == *only) dump_record(r, n);
  }
  return only ? 0 : report_damage(r);
}

// ---- Writing ----------------------------------------------------------------

int32_t parse_int32(const std::string& text, const char* what) {
  const int64_t v = parse_count(text, what);
  if (v < INT32_MIN || v > INT32_MAX)
    fail(std::string("kestrel-rec: ") + what + " '" + text + "' is out of range", 2);
  return static_cast<int32_t>(v);
}

// The numbers of one line; reals the reader can hold in binary32.
std::vector<double> parse_line(const std::string& line, const std::string& where) {
  std::vector<double> values;
  std::istringstream words(line);
  for (std::string w; words >> w;) {
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v))
      fail(where + ": malformed number '" + w + "'");
    if (std::fabs(v) > FLT_MAX) fail(where + ": number '" + w + "' is out of range");
    values.push_back(v);
  }
  return values;
}

struct PackOptions {
  RecordLabel label{.kind = "GRID", .step = 0, .name = "    ", .level = 0,
                    .lx = 0, .ly = 1, .khem = 0, .npack = 2};
  std::string text, out;
};

PackOptions parse_pack(int argc, char** argv) {
  PackOptions o;
  std::vector<std::string> places;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--", 0) != 0) {
      places.push_back(a);
      continue;
    }
    if (i + 1 >= argc) fail("kestrel-rec: " + a + " needs a value", 2);
    const std::string v = argv[++i];
    if (a == "--kind") o.label.kind = v;
    else if (a == "--name") o.label.name = v;
    else if (a == "--level") o.label.level = parse_int32(v, "level");
    else if (a == "--step") o.label.step = parse_int32(v, "step");
    else if (a == "--khem") o.label.khem = parse_int32(v, "khem");
    else if (a == "--npack") o.label.npack = parse_int32(v, "npack");
    else fail("kestrel-rec: unknown option " + a + "\n" + kUsage, 2);
  }
  if (places.size() != 2) fail(std::string("kestrel-rec: pack needs TEXT and OUT\n") + kUsage, 2);
  if (std::abs(int64_t{o.label.npack}) > 32)
    fail("kestrel-rec: --npack must lie between -32 and 32", 2);
  o.text = places[0];
  o.out = places[1];
  return o;
}

int pack(int argc, char** argv) {
  const PackOptions o = parse_pack(argc, argv);
  std::ifstream in(o.text);
  if (!in) fail(o.text + ": cannot open: " + std::strerror(errno));
  const bool complex = o.label.kind.rfind("SPEC", 0) == 0 || o.label.kind.rfind("FOUR", 0) == 0;
  std::vector<NumericRecord> records;
  std::string line;
  long first_line = 0;
  for (long number = 1; std::getline(in, line); ++number) {
    const std::string where = o.text + ":" + std::to_string(number);
    std::vector<double> values = parse_line(line, where);
    if (values.empty()) continue;  // blank lines hold no record
    if (complex && values.size() % 2 != 0)
      fail(where + ": kind " + o.label.kind + " needs real and imaginary parts in pairs");
    if (values.size() > INT32_MAX) fail(where + ": too many numbers");
    // KESTREL stacks the records as rows of one section: it would end the
    // run with -104 at the first record of another length.
    if (!records.empty() && values.size() != records.front().second.size())
      fail(where + ": " + std::to_string(values.size()) + " numbers, but the first row (line " +
           std::to_string(first_line) + ") holds " +
           std::to_string(records.front().second.size()) +
           "; kestrel needs every row the same length");
    if (records.empty()) first_line = number;
    RecordLabel l = o.label;
    l.step = static_cast<int32_t>(o.label.step + static_cast<int64_t>(records.size()));
    l.lx = static_cast<int32_t>(complex ? values.size() / 2 : values.size());
    try {
      (void)data_body(l, values);  // refuses what the label cannot hold
    } catch (const std::invalid_argument& e) {
      fail(where + ": " + e.what());
    }
    if (auto why = packing_wipe_out_text(values, l.npack)) fail(where + ": " + *why);
    records.emplace_back(l, std::move(values));
  }
  if (in.bad()) fail(o.text + ": cannot read");
  try {
    write_record_file(o.out, records);
  } catch (const std::exception& e) {
    fail(o.out + ": " + e.what());
  }
  return 0;
}

// The model file a converter's command line names (its first place), for
// the message of a library that crashed on it.
std::string model_file(int argc, char** argv) {
  try {
    ingest::OutputOptions ignored;
    const auto places = ingest::parse_command_line(
        argc, argv, ignored, [](const std::string&, const std::string&) { return true; }, "");
    if (!places.empty()) return places.front();
  } catch (const std::exception&) {
  }
  return "the model file";
}

int run(int argc, char** argv) {
  if (argc < 2) fail(usage(), 2);
  const std::string command = argv[1];
  // pack writes the numbers as given; list and dump read as the program.
  if (command == "list" || command == "dump") set_floating_point_mode();
  if (command == "list" && argc == 3) return list(argv[2]);
  if (command == "dump" && (argc == 3 || argc == 4))
    return dump(argv[2], argc == 4 ? std::optional(parse_count(argv[3], "record number"))
                                   : std::nullopt);
  if (command == "pack") return pack(argc, argv);
  if (command == "cards" && argc == 3) return check_deck_file(argv[2]);
  if (command == "cards" && argc == 5 && std::string(argv[3]) == "--show")
    return show_deck_plot(argv[2], argv[4]);
  if (command == "cards" && argc >= 5 && std::string(argv[3]) == "--set")
    return edit_deck_file(argv[2], set_options(argc, argv));
  if (command == "cards" && argc == 4) return check_cards(argv[2], argv[3]);
  // The model file is read in a child process: a damaged file that crashes
  // the library ends the command with a message, not a crash of the tool.
  if (command == "from-netcdf")
    return ingest::run_contained(model_file(argc, argv), "netCDF",
                                 [&] { return ingest::from_netcdf_command(argc, argv); });
  if (command == "from-grib")
    return ingest::run_contained(model_file(argc, argv), "ecCodes",
                                 [&] { return ingest::from_grib_command(argc, argv); });
  fail(usage(), 2);
}

}  // namespace

int main(int argc, char** argv) {
  fail_writes_instead_of_signals();
  if (answer_help_or_version(argc, argv, "kestrel-rec", kHelp))
    return standard_output_status("kestrel-rec", 0, 1);
  int status = 0;
  try {
    check_host();
    status = run(argc, argv);
  } catch (const Failure& f) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", f.message.c_str());
    status = f.status;
  } catch (const RunEnd& end) {
    std::fprintf(stderr, "kestrel-rec: stopped by the reader\n");
    status = end.exit_status ? 1 : 0;
  } catch (const RunStop& stop) {
    end_as_the_program(stop);
    std::fprintf(stderr, "kestrel-rec: stopped by the reader\n");
    status = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestrel-rec: %s\n", e.what());
    status = 1;
  }
  // What was shown must have arrived: a listing on a full disk or a closed
  // pipe is a failure, not a success.
  status = standard_output_status("kestrel-rec", status, 1);
  if (!units::close_all() && status == 0) status = 1;
  return status;
}
