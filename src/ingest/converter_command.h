// The shape of a converter's command line: options with one value each,
// and the places left over.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ingest/output_options.h"

namespace kestrel::ingest {

// Walks argv from index 2; `own` takes an option of the subcommand itself
// (returning false when it does not know it), the shared options are taken
// into `out`; the places are returned. `usage` is shown with a wrong line.
std::vector<std::string> parse_command_line(
    int argc, char** argv, OutputOptions& out,
    const std::function<bool(const std::string&, const std::string&)>& own,
    const char* usage);

// Runs a converter body: prints its notices and its refusal on standard
// error with the program's name, and returns the exit status.
int run_converter(const std::function<void(std::vector<std::string>&)>& body);

}  // namespace kestrel::ingest
