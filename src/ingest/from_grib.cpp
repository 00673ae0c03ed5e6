// kestrel-rec from-grib FILE OUT: GRIB messages as a section.
#include "ingest/from_grib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ingest/command_line.h"
#include "ingest/grib_field.h"
#include "ingest/ingest_error.h"
#include "ingest/section_writer.h"

namespace kestrel::ingest {

const char* const kFromGribUsage =
    "       kestrel-rec from-grib [--where KEY=VALUE,...] [--order level|step]\n"
    "                        (--along lon=X|lat=Y|i=N|j=N | --mean lon)\n"
    "                        [--missing special|fill=V|nearest]\n"
    "                        [--regrid[-linear] N | --no-regrid] [--x-units U] [--y-units U]\n"
    "                        [--units U] [--title T] [--x-title T] [--y-title T]\n"
    "                        [--card2 FILE] [--deck FILE [--shaded]]\n"
    "                        [--kind K] [--name N] [--level L] [--step S] [--npack P]\n"
    "                        FILE OUT\n";

namespace {

long whole(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < 0)
    throw IngestError("kestrel-rec: " + option + ": '" + text + "' is not an index from 0", 2);
  return v;
}

double real(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v))
    throw IngestError("kestrel-rec: " + option + ": '" + text + "' is not a number", 2);
  return v;
}

// "lon=X", "lat=Y", "i=N", "j=N" for --along, "lon" for --mean.
GribLine parse_along(const std::string& text) {
  const auto eq = text.find('=');
  const std::string key = text.substr(0, eq),
                    value = eq == std::string::npos ? "" : text.substr(eq + 1);
  const std::string option = "--along " + text;
  if (key == "lon") return {GribLine::Kind::Meridian, real(option, value), 0};
  if (key == "lat") return {GribLine::Kind::Parallel, real(option, value), 0};
  if (key == "i") return {GribLine::Kind::Column, 0, whole(option, value)};
  if (key == "j") return {GribLine::Kind::Row, 0, whole(option, value)};
  throw IngestError("kestrel-rec: --along takes lon=X, lat=Y, i=N or j=N, not '" + text + "'", 2);
}

GribLine parse_mean(const std::string& text) {
  if (text != "lon")
    throw IngestError("kestrel-rec: --mean takes lon for GRIB, not '" + text + "'", 2);
  return {GribLine::Kind::ZonalMean, 0, 0};
}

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
