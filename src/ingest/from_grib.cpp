// kestrel-rec from-grib FILE OUT: GRIB messages as a section.
#include "ingest/from_grib.h"

#include <algorithm>

#include "ingest/command_line.h"
#include "ingest/grib_field.h"
#include "ingest/ingest_error.h"
#include "ingest/section_writer.h"

namespace kestrel::ingest {

const char* const kFromGribUsage =
    "       kestrel-rec from-grib [--where KEY=VALUE,...] [--order level|step]\n"
    "                        (--along lon=X|lat=Y|i=N|j=N | --mean lon)\n"
    "                        [--missing fill=V|nearest] [--regrid[-linear] N]\n"
    "                        [--card2 FILE] [--deck FILE [--shaded]]\n"
    "                        [--kind K] [--name N] [--level L] [--step S] [--npack P]\n"
    "                        FILE OUT\n";

namespace {

void take_where(const std::string& value, GribRequest& r) {
  std::size_t start = 0;
  while (start <= value.size()) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string pair = value.substr(start, comma - start);
    const auto eq = pair.find('=');
    if (eq == std::string::npos || eq == 0)
      throw IngestError("kestrel-rec: --where takes KEY=VALUE,..., not '" + value + "'", 2);
    r.where.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    start = comma + 1;
  }
}

}  // namespace

int from_grib_command(int argc, char** argv) {
  return run_converter([&](std::vector<std::string>& notices) {
    GribRequest r;
    OutputOptions o;
    bool line_given = false;
    const auto places = parse_command_line(
        argc, argv, o,
        [&](const std::string& a, const std::string& v) {
          if (a == "--where") take_where(v, r);
          else if (a == "--order") {
            if (v != "level" && v != "step")
              throw IngestError("kestrel-rec: --order takes level or step, not '" + v + "'", 2);
            r.order = v;
          } else if (a == "--along") r.line = parse_along(v), line_given = true;
          else if (a == "--mean") r.line = parse_mean(v), line_given = true;
          else return false;
          return true;
        },
        kFromGribUsage);
    if (places.size() != 2 || !line_given)
      throw IngestError(std::string("kestrel-rec: from-grib needs FILE and OUT and one of --along "
                                    "or --mean\nusage:") + (kFromGribUsage + 6), 2);
    r.file = places[0];
    GribSection in = read_grib_section(r, notices);
    if (!o.name_given) o.label.name = in.short_name;
    if (!o.level_given && r.order != "level") o.label.level = static_cast<int32_t>(in.level);
    write_section(std::move(in.section), o, {r.file, "bitmap-missing points"}, places[1], notices);
  });
}

}  // namespace kestrel::ingest
