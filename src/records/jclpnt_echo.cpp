#include "records/jclpnt_echo.h"

#include <string>
#include <string_view>
#include <vector>

#include "io/layout.h"
#include "io/run_end.h"
#include "io/unit_numbers.h"
#include "records/jclpnt_records.h"

namespace kestrel {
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
  xit("JCLPNT", -7);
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

void write_whole(const Jclpntr& jclpntr, std::string line) {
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
  else write_whole(jclpntr, line);
}

}  // namespace kestrel
