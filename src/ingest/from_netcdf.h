// kestrel-rec from-netcdf: a section of a variable of a netCDF file as a labelled record file.
#pragma once

namespace kestrel::ingest {

// The whole command line (argv[1] is the subcommand); notices and the
// refusal go to standard error, card 2 to standard output unless --card2
// names a file. The exit status: 0, 1 for bad input, 2 for a wrong command
// line.
int from_netcdf_command(int argc, char** argv);

// Its usage lines, for kestrel-rec's usage text.
extern const char* const kFromNetcdfUsage;

}  // namespace kestrel::ingest
