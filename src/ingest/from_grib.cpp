// kestrel-rec from-grib FILE OUT: GRIB messages as a section, or as an
// atlas of sections, one per value of a key the messages differ in (--each).
#include "ingest/from_grib.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "ingest/atlas.h"
#include "ingest/converter_command.h"
#include "ingest/grib_field.h"
#include "ingest/grib_keys.h"
#include "ingest/ingest_error.h"
#include "ingest/section_writer.h"

namespace kestrel::ingest {

// Each line is indented to stand under kestrel-rec's usage text. Where this text follows "usage:",
// six of the first line's seven blanks are skipped.
const char* const kFromGribUsage =
    "       kestrel-rec from-grib [--where KEY=VALUE,...] [--order level|step]\n"
    "                        (--along lon=X|lat=Y|i=N|j=N | --mean lon)\n"
    "                        [--missing special|fill=V|nearest]\n"
    "                        [--regrid[-linear] N | --no-regrid] [--x-units U] [--y-units U]\n"
    "                        [--units U] [--title T] [--x-title T] [--y-title T]\n"
    "                        [--card2 FILE] [--deck FILE [--shaded]]\n"
    "                        [--kind K] [--name N] [--level L] [--step S] [--npack P]\n"
    "                        [--each KEY[=A:B] | --each lon|lat|i|j[=A:B]] [--list FILE]\n"
    "                        FILE OUT\n";

namespace {

// The text must be whole digits and not negative: "3x", "" and "-1" are each refused with status
// 2.
long whole(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < 0)
    throw IngestError("kestrel-rec: " + option + ": '" + text + "' is not an index from 0", 2);
  return v;
}

// strtod accepts "nan" and "inf", and the isfinite test refuses them.
double real(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v))
    throw IngestError("kestrel-rec: " + option + ": '" + text + "' is not a number", 2);
  return v;
}

// "lon=X", "lat=Y", "i=N", "j=N" for --along, "lon" for --mean.
GribLine parse_along(const std::string& text) {
  // Text without '=' leaves the value empty, which whole and real then refuse.
  const auto eq = text.find('=');
  const std::string key = text.substr(0, eq),
                    value = eq == std::string::npos ? "" : text.substr(eq + 1);
  const std::string option = "--along " + text;
  if (key == "lon") return {GribLine::Kind::Meridian, real(option, value), 0};
  if (key == "lat") return {GribLine::Kind::Parallel, real(option, value), 0};
  // For a column or row, the index carries the position and the coordinate is unused.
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
  // Using <= lets a pair after a trailing comma be read, so "a=1," and an empty value are both
  // refused as an empty pair. "a=" is taken with an empty value.
  while (start <= value.size()) {
    // find returns npos when there is no further comma, and min turns that into the end of the
    // text.
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string pair = value.substr(start, comma - start);
    const auto eq = pair.find('=');
    if (eq == std::string::npos || eq == 0)
      throw IngestError("kestrel-rec: --where takes KEY=VALUE,..., not '" + value + "'", 2);
    // A repeated key is appended again, not merged.
    r.where.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    start = comma + 1;
  }
}

// The section of the messages of `r` as written: NAME from its shortName
// and LEVEL from its level unless given.
AtlasSection grib_section(const GribRequest& r, OutputOptions o,
                          std::vector<std::string>& notices) {
  GribSection in = read_grib_section(r, notices);
  if (!o.name_given) o.label.name = in.short_name;
  // When --order is level the records run over levels, so no single level of the messages labels
  // the section.
  if (!o.level_given && r.order != "level") o.label.level = static_cast<int32_t>(in.level);
  // The source pairs the file with the marker text for how its missing points are told.
  return {std::move(in.section), {r.file, "bitmap-missing points"}, std::move(o)};
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The word of --along for the kind of line ("lon" for a meridian).
std::string along_word(GribLine::Kind kind) {
  switch (kind) {
    case GribLine::Kind::Meridian: return "lon";
    case GribLine::Kind::Parallel: return "lat";
    case GribLine::Kind::Column: return "i";
    case GribLine::Kind::Row: return "j";
    // A zonal mean has no word, so an --each of lon, lat, i or j given with --mean never matches
    // and is refused.
    case GribLine::Kind::ZonalMean: break;
  }
  return "";
}

// An atlas of lines across one grid: meridians at the longitudes of the
// grid of the first message chosen (--along lon=X --each lon=A:B),
// parallels at its latitudes, or grid columns or rows by index. The title
// of each says where its line stands, as for one line.
void write_each_line(const GribRequest& r, const EachSpec& each, const OutputOptions& o,
                     const std::string& out, std::vector<std::string>& notices) {
  const std::string along = along_word(r.line.kind);
  // For example, --along lat=30 --each lon=0:90 is refused: the atlas must move the same kind of
  // line that --along draws.
  if (each.name != along)
    throw IngestError("kestrel-rec: --each " + each.name + " moves the line of --along " +
                          each.name + "=...; give that --along",
                      2);
  check_atlas_options(o, out);
  const bool coordinate = along == "lon" || along == "lat";
  // The first matching message gives its distinct coordinates for a meridian or parallel, and its
  // count of points along the axis for a column or row.
  const char* key = along == "lon"   ? "distinctLongitudes"
                    : along == "lat" ? "distinctLatitudes"
                    : along == "i"   ? "Ni"
                                     : "Nj";
  std::vector<double> values = grib_first_array(r.file, r.where, key);
  if (values.empty())
    throw IngestError(r.file + ": the first message matching " +
                      (r.where.empty() ? std::string("(every message)") : "--where") +
                      " gives no " + key + ": --each " + along +
                      (coordinate ? " takes the lines of a grid of rows along parallels"
                                  : " takes the lines of a grid of rows and columns"));
  // Coordinates are sorted so that positions run in increasing order. For indices, the first value
  // is a count n, which becomes 0..n-1; for example, Ni 144 gives 0 to 143. max keeps a negative
  // count at zero.
  if (coordinate) {
    std::sort(values.begin(), values.end());
  } else {
    const auto n = static_cast<std::size_t>(std::max(values.front(), 0.0));
    values.clear();
    for (std::size_t k = 0; k < n; ++k) values.push_back(static_cast<double>(k));
  }
  const std::vector<std::size_t> at = each_positions(each, values, r.file);
  write_atlas(
      at.size(),
      [&](std::size_t k, std::vector<std::string>& said) {
        GribRequest one = r;
        // Each section differs from the request only in where its line stands.
        if (coordinate) one.line.coordinate = values[at[k]];
        else one.line.index = static_cast<long>(at[k]);
        return grib_section(one, o, said);
      },
      o, out, notices);
}

// An atlas over a key: one section for each value it takes among the
// messages chosen, each the messages of that value, its title saying it
// ("STEP 12"; a level is said by the title already).
void write_each(const GribRequest& r, const EachSpec& each, const OutputOptions& o,
                const std::string& out, std::vector<std::string>& notices) {
  // Positions by index (--each-index) are refused for GRIB.
  if (each.by_index) throw IngestError("kestrel-rec: from-grib takes --each KEY[=A:B]", 2);
  if (each.name == "lon" || each.name == "lat" || each.name == "i" || each.name == "j")
    return write_each_line(r, each, o, out, notices);
  // The key the records run over cannot also be the key the atlas runs over.
  if (each.name == r.order)
    throw IngestError("kestrel-rec: --each " + each.name + ": the records run over " + r.order +
                          " (--order); an atlas runs over another key",
                      2);
  for (const auto& [key, value] : r.where)
    if (key == each.name)
      throw IngestError("kestrel-rec: --each " + each.name + ": --where chooses " + key + "=" +
                            value + " already",
                        2);
  check_atlas_options(o, out);
  // The values stay as the text the messages hold. Numbers are needed only to test a range;
  // without =A:B each number stays 0 and is not checked.
  std::vector<std::string> values = grib_key_values(r.file, r.where, each.name);
  std::vector<double> numbers;
  for (const std::string& v : values) {
    double x = 0;
    if (each.range && !grib_number(v, x))
      throw IngestError(r.file + ": --each " + each.name + "=A:B: " + each.name + " takes '" + v +
                        "', not a number");
    numbers.push_back(x);
  }
  const std::vector<std::size_t> at = each_positions(each, numbers, r.file);
  write_atlas(
      at.size(),
      [&](std::size_t k, std::vector<std::string>& said) {
        GribRequest one = r;
        // Appending the key to --where narrows each section to the messages of that value.
        one.where.emplace_back(each.name, values[at[k]]);
        AtlasSection a = grib_section(one, o, said);
        // A level is not added to the cuts because the title says it already.
        if (each.name != "level")
          a.section.field.cuts.push_back(upper(each.name) + " " + values[at[k]]);
        return a;
      },
      o, out, notices);
}

}  // namespace

int from_grib_command(int argc, char** argv) {
  return run_converter([&](std::vector<std::string>& notices) {
    GribRequest r;
    OutputOptions o;
    // A line is required: neither --along nor --mean has a default.
    bool line_given = false;
    std::optional<EachSpec> each;
    const auto places = parse_command_line(
        argc, argv, o,
        [&](const std::string& a, const std::string& v) {
          // Returning false hands the option on to the shared output options. A later --along or
          // --mean replaces the line set by an earlier one.
          if (a == "--where") take_where(v, r);
          else if (a == "--order") {
            if (v != "level" && v != "step")
              throw IngestError("kestrel-rec: --order takes level or step, not '" + v + "'", 2);
            r.order = v;
          } else if (a == "--along") r.line = parse_along(v), line_given = true;
          else if (a == "--mean") r.line = parse_mean(v), line_given = true;
          else if (a == "--each") {
            if (each) throw IngestError("kestrel-rec: --each is given twice", 2);
            each = parse_each(a, v);
          } else return false;
          return true;
        },
        kFromGribUsage);
    // The + 6 leaves one blank of the usage text's first line after "usage:".
    if (places.size() != 2 || !line_given)
      throw IngestError(std::string("kestrel-rec: from-grib needs FILE and OUT and one of --along "
                                    "or --mean\nusage:") + (kFromGribUsage + 6), 2);
    // --list is checked before any file is read.
    if (o.list_path && !each)
      throw IngestError("kestrel-rec: --list names the list of an atlas: give --each too", 2);
    r.file = places[0];
    // An atlas writes its own sections and output; the single-section path below runs only without
    // --each.
    if (each) return write_each(r, *each, o, places[1], notices);
    AtlasSection in = grib_section(r, o, notices);
    write_section(std::move(in.section), in.options, in.source, places[1], notices);
  });
}

}  // namespace kestrel::ingest
