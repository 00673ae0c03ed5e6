// The converter subcommands of kestrel-rec. Each takes the whole command line
// (argv[1] is the subcommand), writes its notices and its refusal on
// standard error, card 2 on standard output unless --card2 names a file,
// and returns the exit status: 0, 1 for bad input, 2 for a wrong command line.
#pragma once

namespace kestrel::ingest {

int from_netcdf_command(int argc, char** argv);
int from_grib_command(int argc, char** argv);

// The usage lines of the two subcommands, for kestrel-rec's usage text.
extern const char* const kFromNetcdfUsage;
extern const char* const kFromGribUsage;

}  // namespace kestrel::ingest
