#include "run/end_hints.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "io/ends.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/label_faults.h"
#include "records/record_framing.h"

namespace kestrel {
namespace {
// Circumstances noticed at any end of the run whose routine and status
// match (an empty routine matches every routine), each told with a hint of
// its own after the end's. Placeholders as in the ends' hints, and {FILE} a
// file of the command line, {RECORDS} the whole records of the data file,
// {NEXT} the record it ends in.
enum class Circumstance {
  CreatedEmpty,        // a file named on the command line was created empty
  DataCutShort,        // the data file ends inside a record
  BlankTrailingCards,  // the deck ended at card 2 or 3 on blank lines
};

struct CircumstanceRow {
  Circumstance when;
  std::string_view routine;
  int hi, lo;  // statuses from lo to hi
  std::string_view hint;
};

constexpr CircumstanceRow kCircumstances[] = {
    {Circumstance::CreatedEmpty, "", INT_MAX, INT_MIN,
     "{FILE} did not exist and was created empty: is its name spelt right?"},
    {Circumstance::DataCutShort, "", INT_MAX, INT_MIN,
     "{DATA} ends inside its labelled record {NEXT}: only the {RECORDS} whole records\n"
     "before it could be read, the file ends early (was it copied whole?)"},
    {Circumstance::BlankTrailingCards, "KESTREL", -2, -3,
     "the deck ends in blank lines (from line {LINE}): a blank line after the last\n"
     "plot is read as card 1 of one more plot; remove the blank lines at the end"},
};

struct NewFile {
  std::string name;
};
std::vector<NewFile> new_files;

struct StoreContent {
  long long rows = 0, lx = 0;
};
StoreContent full_store;

// 18490944 as "18,490,944".
std::string grouped(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

bool exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

// The data file and the card deck of the command line: the first place
// and the second place unprefixed, and "input=" anywhere. The listing is
// created empty as a matter of course and is not noted.
std::vector<std::string> named_input_files(int argc, const char* const* argv) {
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("output=")) continue;
    if (a.starts_with("input=")) {
      names.emplace_back(a.substr(6));
    } else if ((i == 1 || i == 2) && a != "_" && !a.empty()) {
      names.emplace_back(a);
    }
  }
  return names;
}

// Placeholder values of this end of the run.
struct Facts {
  std::string data, deck, line, bytes, records, next, file, label, rows, lx, values;
  RecordFraming framing;
};

std::string data_file_name() {
  return units::is_connected(kDataUnit) ? units::file_name(kDataUnit)
                                        : "fort.11";
}

std::string deck_name() {
  return units::is_connected(kCardUnit) ? units::file_name(kCardUnit)
                                        : "standard input";
}

Facts gather_facts() {
  Facts f;
  f.data = data_file_name();
  f.deck = deck_name();
  f.line = std::to_string(units::line_number(kCardUnit));
  f.framing = scan_record_framing(f.data);
  f.bytes = std::to_string(f.framing.size);
  f.records = std::to_string(f.framing.records);
  f.next = std::to_string(f.framing.records + 1);
  f.label = refused_label_fault();
  f.rows = grouped(full_store.rows);
  f.lx = grouped(full_store.lx);
  f.values = grouped(full_store.rows * full_store.lx);
  return f;
}

std::string fill(std::string_view text, const Facts& f) {
  const std::pair<std::string_view, const std::string*> keys[] = {
      {"{DATA}", &f.data},       {"{DECK}", &f.deck}, {"{LINE}", &f.line},    {"{BYTES}", &f.bytes},
      {"{RECORDS}", &f.records}, {"{NEXT}", &f.next}, {"{FILE}", &f.file},    {"{LABEL}", &f.label},
      {"{ROWS}", &f.rows},       {"{LX}", &f.lx},     {"{VALUES}", &f.values}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [key, value] : keys) {
      if (text.substr(i, key.size()) == key) {
        out += *value;
        i += key.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// "hint: " before every line of the text.
std::string as_lines(const std::string& text) {
  if (text.empty()) return "";
  std::string out = "hint: ";
  for (char c : text) {
    out += c;
    if (c == '\n') out += "hint: ";
  }
  return out + "\n";
}

bool matches(const CircumstanceRow& row, std::string_view routine, int status) {
  return (row.routine.empty() || row.routine == routine) && status <= row.hi &&
         status >= row.lo;
}

// Lines first..last of the deck file (1-based) all blank.
bool deck_lines_blank(const std::string& deck, long first, long last) {
  if (first < 1) return false;
  std::ifstream in(deck);
  if (!in) return false;
  std::string line;
  for (long n = 1; n <= last && std::getline(in, line); ++n) {
    if (n < first) continue;
    if (line.find_first_not_of(" \r") != std::string::npos) return false;
    if (n == last) return true;
  }
  return false;
}

// The circumstance of a row holds at this end of the run.
bool holds(const CircumstanceRow& row, int status, Facts& f) {
  switch (row.when) {
    case Circumstance::DataCutShort: return f.framing.readable && f.framing.cut_short;
    case Circumstance::BlankTrailingCards: {
      // -2: card 1 of the plot was the last line read; -3: cards 1 and 2.
      const long last = units::line_number(kCardUnit);
      return units::is_connected(kCardUnit) &&
             deck_lines_blank(f.deck, last - (-status - 2), last);
    }
    default:
      return false;
  }
}

std::string created_empty_hints(const CircumstanceRow& row, Facts& f) {
  std::string out;
  for (const NewFile& n : new_files) {
    std::error_code ec;
    if (!exists(n.name) || std::filesystem::file_size(n.name, ec) != 0) continue;
    f.file = n.name;
    out += as_lines(fill(row.hint, f));
  }
  return out;
}

}  // namespace

void note_full_section_store(long long rows, long long lx) { full_store = {rows, lx}; }

void note_command_line_files(int argc, const char* const* argv) {
  new_files.clear();
  for (const std::string& name : named_input_files(argc, argv))
    if (!exists(name)) new_files.push_back({name});
}

std::string end_hints(std::string_view routine, int status) {
  Facts f = gather_facts();
  std::string told;
  bool blank_trailing = false;
  for (const CircumstanceRow& row : kCircumstances) {
    if (!matches(row, routine, status)) continue;
    if (row.when == Circumstance::CreatedEmpty) {
      told += created_empty_hints(row, f);
    } else if (holds(row, status, f)) {
      told += as_lines(fill(row.hint, f));
      blank_trailing = blank_trailing || row.when == Circumstance::BlankTrailingCards;
    }
  }
  // Blank lines at the end say better why the deck ended at card 2 or 3.
  const std::optional<End> end = end_named(routine, status);
  return (end && !blank_trailing ? as_lines(fill(end_row(*end).hint, f)) : "") + told;
}

std::string card_read_error_hints() {
  Facts f;
  f.deck = deck_name();
  return as_lines(fill(end_row(End::CardReadError).hint, f));
}

std::string unpack_error_hints() {
  Facts f;
  f.data = data_file_name();
  return as_lines(fill(end_row(End::UnpackError).hint, f));
}

std::string with_hints(std::string notice, const std::string& hints) {
  if (!hints.empty()) notice += "\n" + hints.substr(0, hints.size() - 1);
  return notice;
}

void show_hints(const std::string& hints) {
  if (hints.empty()) return;
  std::fflush(stdout);
  std::fputs(hints.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace kestrel
