// kestrel-rec from-netcdf FILE VAR OUT: one netCDF variable as a section.
#include "ingest/from_netcdf.h"

#include "ingest/command_line.h"
#include "ingest/ingest_error.h"
#include "ingest/netcdf_field.h"
#include "ingest/section_writer.h"

namespace kestrel::ingest {

const char* const kFromNetcdfUsage =
    "       kestrel-rec from-netcdf [--x DIM] [--y DIM] [--at DIM=VALUE]... [--at-index DIM=K]...\n"
    "                        [--mean DIM]... [--missing special|fill=V|nearest]\n"
    "                        [--regrid[-linear] N | --no-regrid] [--x-units U] [--y-units U]\n"
    "                        [--units U] [--title T] [--x-title T] [--y-title T]\n"
    "                        [--card2 FILE] [--deck FILE [--shaded]] [--kind K]\n"
    "                        [--name N] [--level L]\n"
    "                        [--step S] [--npack P] FILE VAR OUT\n";

namespace {

void take_at(const std::string& option, const std::string& value, NetcdfRequest& r) {
  const bool by_index = option == "--at-index";
  const auto eq = value.find('=');
  if (eq == std::string::npos || eq == 0)
    throw IngestError("kestrel-rec: " + option + " takes DIM=" + (by_index ? "INDEX" : "VALUE") +
                          ", not '" + value + "'",
                      2);
  r.at.push_back({value.substr(0, eq), value.substr(eq + 1), by_index});
}

}  // namespace

int from_netcdf_command(int argc, char** argv) {
  return run_converter([&](std::vector<std::string>& notices) {
    NetcdfRequest r;
    OutputOptions o;
    const auto places = parse_command_line(
        argc, argv, o,
        [&](const std::string& a, const std::string& v) {
          if (a == "--x") r.x_dim = v;
          else if (a == "--y") r.y_dim = v;
          else if (a == "--at" || a == "--at-index") take_at(a, v, r);
          else if (a == "--mean") r.mean.push_back(v);
          else return false;
          return true;
        },
        kFromNetcdfUsage);
    if (places.size() != 3)
      throw IngestError(std::string("kestrel-rec: from-netcdf needs FILE, VAR and OUT\nusage:") +
                            (kFromNetcdfUsage + 6), 2);
    r.file = places[0];
    r.variable = places[1];
    if (!o.name_given) o.label.name = r.variable;
    NetcdfSection in = read_netcdf_section(r, notices);
    write_section(std::move(in.section), o, {r.file + ": " + r.variable, in.marker}, places[2],
                  notices);
  });
}

}  // namespace kestrel::ingest
