// The options both converters share: the record label (--kind, --name,
// --level, --step, --npack, as for pack), --card2 FILE, --deck FILE with
// --shaded, --list FILE of an atlas, --missing, --regrid N and --no-regrid.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ingest/missing_values.h"
#include "records/record_writer.h"

namespace kestrel::ingest {

struct OutputOptions {
  RecordLabel label{.kind = "GRID", .step = 0, .name = "    ", .level = 0,
                    .lx = 0, .ly = 1, .khem = 0, .npack = 2};
  bool name_given = false, level_given = false, step_given = false, npack_given = false;
  std::optional<std::string> card2_path;  // standard output when absent
  MissingRule missing;
  std::optional<std::size_t> regrid;     // values of an uneven axis; chosen when absent
  bool regrid_linear = false;            // --regrid-linear N: pressure too
  bool no_regrid = false;                // --no-regrid: keep uneven axes as they are
  std::optional<std::string> deck_path;  // --deck: a whole starting deck
  std::optional<std::string> list_path;  // --list: the list of an atlas (--each)
  bool shaded = false;                   // --shaded: the deck shades bands
  std::optional<std::string> x_title, y_title, title;  // card 2's titles, card 3
  std::optional<std::string> x_units, y_units, units;  // conversions asked for
};

// Options that take no value.
bool is_output_flag(const std::string& option);
void take_output_flag(const std::string& option, OutputOptions& o);

// Takes `option` with its `value` when it is one of the shared options;
// false when it is not. A bad value is an IngestError with status 2.
bool take_output_option(const std::string& option, const std::string& value,
                        OutputOptions& o);

// A whole number for an option, within [lo, hi]; status 2 otherwise.
long long option_number(const std::string& option, const std::string& value,
                        long long lo, long long hi);

}  // namespace kestrel::ingest
