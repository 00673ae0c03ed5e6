/*
 * Gives the converter subcommands a shared command-line parser and a shared way of running and
 * reporting. Errors come as IngestError, which carries its own exit status (2 for a wrong command
 * line), or as any other exception, which gives status 1.
 */
#include "ingest/converter_command.h"

#include <cstdio>
#include <exception>

#include "ingest/ingest_error.h"

namespace kestrel::ingest {

std::vector<std::string> parse_command_line(
    int argc, char** argv, OutputOptions& out,
    const std::function<bool(const std::string&, const std::string&)>& own,
    const char* usage) {
  std::vector<std::string> places;
  // The scan starts at 2 because argv[1] is the subcommand. Any word not starting with "--" is a
  // place.
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--", 0) != 0) {
      places.push_back(a);
      continue;
    }
    if (is_output_flag(a)) {
      take_output_flag(a, out);
      continue;
    }
    // Every option other than an output flag takes the next word as its value, even a word that
    // starts with "--".
    if (i + 1 >= argc) throw IngestError("kestrel-rec: " + a + " needs a value", 2);
    const std::string v = argv[++i];
    if (!own(a, v) && !take_output_option(a, v, out))
      throw IngestError("kestrel-rec: unknown option " + a + "\n" + usage, 2);
  }
  return places;
}

int run_converter(const std::function<void(std::vector<std::string>&)>& body) {
  std::vector<std::string> notices;
  int status = 0;
  std::string failure;
  try {
    body(notices);
  } catch (const IngestError& e) {
    failure = e.what();
    status = e.status;
  } catch (const std::exception& e) {
    failure = std::string("kestrel-rec: ") + e.what();
    status = 1;
  }
  // Notices are printed only after the body ends, including those gathered before a failure, and
  // any standard output is flushed first.
  std::fflush(stdout);
  for (const std::string& n : notices) std::fprintf(stderr, "kestrel-rec: %s\n", n.c_str());
  if (status != 0) std::fprintf(stderr, "%s\n", failure.c_str());
  return status;
}

}  // namespace kestrel::ingest
