/*
 * Parses the converters' shared command-line options into an OutputOptions. take_output_option
 * checks and stores an option that has a value, and returns false for any option it does not know
 * so that the caller can try its own. is_output_flag and take_output_flag do the same for options
 * without a value. A bad value throws IngestError with status 2.
 */
#include "ingest/output_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "ingest/ingest_error.h"

namespace kestrel::ingest {

long long option_number(const std::string& option, const std::string& value,
                        long long lo, long long hi) {
  char* end = nullptr;
  // strtoll reports overflow only by setting errno, so it is cleared first; otherwise a stale
  // ERANGE from an earlier call would refuse a good number.
  errno = 0;
  const long long v = std::strtoll(value.c_str(), &end, 10);
  // An empty value would parse as 0 with end at its start, so it is refused explicitly. Trailing
  // text such as "12x" or "5 " leaves *end nonzero. Leading blanks are skipped by strtoll.
  if (value.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi)
    throw IngestError("kestrel-rec: " + option + " '" + value +
                          "' is not a whole number from " + std::to_string(lo) + " to " +
                          std::to_string(hi),
                      2);
  return v;
}

bool take_output_option(const std::string& option, const std::string& value,
                        OutputOptions& o) {
  // Bounded to int32's range, so the cast never truncates.
  auto int32 = [&] { return static_cast<int32_t>(option_number(option, value, INT32_MIN, INT32_MAX)); };
  if (option == "--kind") o.label.kind = value;
  else if (option == "--name") o.label.name = value, o.name_given = true;
  else if (option == "--level") o.label.level = int32(), o.level_given = true;
  else if (option == "--step") o.label.step = int32(), o.step_given = true;
  else if (option == "--npack") {
    // For example, "--npack 40" or "--npack -33" throws.
    o.label.npack = static_cast<int32_t>(option_number(option, value, -32, 32));
    o.npack_given = true;
  } else if (option == "--card2") o.card2_path = value;
  else if (option == "--deck") o.deck_path = value;
  else if (option == "--list") o.list_path = value;
  else if (option == "--missing") o.missing = parse_missing_rule(value);
  else if (option == "--x-title" || option == "--y-title" || option == "--title") {
    // The columns the title has: 20 of card 2 for an axis, card 3 whole.
    const std::size_t width = option == "--title" ? 80 : 20;
    // For example, a 21-character --x-title is refused, while a 21-character --title passes.
    if (value.size() > width)
      throw IngestError("kestrel-rec: " + option + " '" + value + "' has " +
                            std::to_string(value.size()) + " characters; it has " +
                            std::to_string(width) + " columns",
                        2);
    // Bytes above 126 are refused as well, which excludes any UTF-8 text.
    for (char c : value)
      if (c == '\'' || static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
        throw IngestError("kestrel-rec: " + option + " '" + value +
                              "': only printable ASCII without apostrophes (which the plot "
                              "takes for function codes)",
                          2);
    (option == "--x-title" ? o.x_title : option == "--y-title" ? o.y_title : o.title) = value;
  } else if (option == "--x-units") o.x_units = value;
  else if (option == "--y-units") o.y_units = value;
  else if (option == "--units") o.units = value;
  else if (option == "--regrid" || option == "--regrid-linear") {
    // Both spellings take the same count from 2 to 100000; only the spelling decides
    // regrid_linear.
    o.regrid = static_cast<std::size_t>(option_number(option, value, 2, 100000));
    o.regrid_linear = option == "--regrid-linear";
  }
  else return false;
  return true;
}

bool is_output_flag(const std::string& option) {
  return option == "--shaded" || option == "--no-regrid";
}

void take_output_flag(const std::string& option, OutputOptions& o) {
  // The two checks are independent, so an unknown option changes nothing.
  if (option == "--shaded") o.shaded = true;
  if (option == "--no-regrid") o.no_regrid = true;
}

}  // namespace kestrel::ingest
