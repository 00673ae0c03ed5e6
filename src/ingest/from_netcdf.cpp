// kestrel-rec from-netcdf FILE VAR OUT: one netCDF variable as a section,
// or as an atlas of sections, one per value of a dimension (--each).
#include "ingest/from_netcdf.h"

#include <netcdf.h>

#include <algorithm>
#include <optional>

#include "ingest/atlas.h"
#include "ingest/converter_command.h"
#include "ingest/ingest_error.h"
#include "ingest/netcdf_field.h"
#include "ingest/netcdf_file.h"
#include "ingest/section_writer.h"

namespace kestrel::ingest {

// As for from-grib, six leading blanks are skipped when this text follows "usage:".
const char* const kFromNetcdfUsage =
    "       kestrel-rec from-netcdf [--x DIM] [--y DIM] [--at DIM=VALUE]... [--at-index DIM=K]...\n"
    "                        [--mean DIM]... [--missing special|fill=V|nearest]\n"
    "                        [--regrid[-linear] N | --no-regrid] [--x-units U] [--y-units U]\n"
    "                        [--units U] [--title T] [--x-title T] [--y-title T]\n"
    "                        [--card2 FILE] [--deck FILE [--shaded]] [--kind K]\n"
    "                        [--name N] [--level L]\n"
    "                        [--each DIM[=A:B] | --each-index DIM=I:J [--list FILE]]\n"
    "                        [--step S] [--npack P] FILE VAR OUT\n";

namespace {

void take_at(const std::string& option, const std::string& value, NetcdfRequest& r) {
  const bool by_index = option == "--at-index";
  const auto eq = value.find('=');
  // The text is split at the first '=', so a VALUE may itself hold '=' but DIM may not be empty.
  if (eq == std::string::npos || eq == 0)
    throw IngestError("kestrel-rec: " + option + " takes DIM=" + (by_index ? "INDEX" : "VALUE") +
                          ", not '" + value + "'",
                      2);
  // by_index records whether the value is a position (--at-index) or a coordinate value.
  r.at.push_back({value.substr(0, eq), value.substr(eq + 1), by_index});
}

// The coordinate variable of a dimension as the section reader finds it:
// the variable of its name or, failing that, the one 1-D numeric variable
// along it other than `var`.
std::optional<int> coordinate_of(const NetcdfFile& file, int dim, const std::string& name,
                                 int var) {
  // A variable named after the dimension is preferred. Otherwise every variable is scanned for a
  // single candidate.
  if (const auto c = file.coordinate(dim, name)) return c;
  std::optional<int> found;
  for (const std::string& other : file.variable_names()) {
    const auto v = file.variable(other);
    int ndims = 0, along = -1;
    nc_type type{};
    // The scan skips the field itself, variables that are not 1-D or do not lie along this
    // dimension, and text variables.
    if (!v || *v == var || nc_inq_varndims(file.id(), *v, &ndims) != NC_NOERR || ndims != 1 ||
        nc_inq_vardimid(file.id(), *v, &along) != NC_NOERR || along != dim ||
        nc_inq_vartype(file.id(), *v, &type) != NC_NOERR || type == NC_CHAR || type == NC_STRING)
      continue;
    // A second candidate makes the choice ambiguous, so none is used and the caller falls back to
    // indices.
    if (found) return std::nullopt;
    found = *v;
  }
  return found;
}

// The coordinates of the dimension an atlas runs over (its indices when it
// has none), read before any section so that a wrong name or range is
// refused first.
std::vector<double> each_values(const NetcdfRequest& r, const std::string& dim_name) {
  NetcdfFile file(r.file);
  const std::string where = r.file + ": " + r.variable;
  const auto var = file.variable(r.variable);
  // An empty result tells write_each to leave naming the missing variable to the section reader.
  if (!var) return {};  // the section reader names what the file holds
  int ndims = 0;
  file.check(nc_inq_varndims(file.id(), *var, &ndims), r.variable);
  // max keeps a negative count from sizing the vector.
  std::vector<int> ids(static_cast<std::size_t>(std::max(ndims, 0)));
  file.check(nc_inq_vardimid(file.id(), *var, ids.data()), r.variable);
  std::string names;
  for (int id : ids) {
    char name[NC_MAX_NAME + 1] = {};
    size_t length = 0;
    file.check(nc_inq_dim(file.id(), id, name, &length), r.variable);
    // Every dimension's name is gathered so that the refusal can list them all.
    names += (names.empty() ? "" : ", ") + std::string(name);
    if (name != dim_name) continue;
    std::vector<double> v(length);
    if (const auto c = coordinate_of(file, id, dim_name, *var))
      file.check(nc_get_var_double(file.id(), *c, v.data()), dim_name);
    else
      for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<double>(k);
    return v;
  }
  throw IngestError(where + ": --each " + dim_name + ": no such dimension (the dimensions are " +
                    names + ")");
}

// A dimension an atlas runs over is cut by it alone.
void check_each_dimension(const NetcdfRequest& r, const std::string& dim) {
  const bool cut =
      std::any_of(r.at.begin(), r.at.end(), [&](const Cut& c) { return c.dim == dim; });
  const bool mean = std::find(r.mean.begin(), r.mean.end(), dim) != r.mean.end();
  // The dimension of an atlas must be free: cut by --at, averaged by --mean or used as an axis, it
  // is refused with status 2.
  if (cut || mean || r.x_dim == dim || r.y_dim == dim)
    throw IngestError("kestrel-rec: --each " + dim + ": " + dim + " is also " +
                          (cut    ? "cut by --at"
                           : mean ? "averaged by --mean"
                                  : "an axis (--x, --y)"),
                      2);
}

void write_each(const NetcdfRequest& r, const EachSpec& each, const OutputOptions& o,
                const std::string& out, std::vector<std::string>& notices) {
  check_each_dimension(r, each.name);
  check_atlas_options(o, out);
  const std::vector<double> values = each_values(r, each.name);
  if (values.empty()) {  // no such variable: the reader says so
    read_netcdf_section(r, notices);
    return;
  }
  // each_positions returns positions into values, not the values themselves.
  const std::vector<std::size_t> at = each_positions(each, values, r.file + ": " + r.variable);
  write_atlas(
      at.size(),
      [&](std::size_t k, std::vector<std::string>& said) {
        NetcdfRequest one = r;
        // Each section cuts the dimension by index (the true flag), even when --each named
        // coordinate values, because at holds positions.
        one.at.push_back({each.name, std::to_string(at[k]), true});
        NetcdfSection in = read_netcdf_section(one, said);
        // Every section shares the same output options and source text; only the marker comes from
        // its own read.
        return AtlasSection{std::move(in.section), {r.file + ": " + r.variable, in.marker}, o};
      },
      o, out, notices);
}

}  // namespace

int from_netcdf_command(int argc, char** argv) {
  return run_converter([&](std::vector<std::string>& notices) {
    NetcdfRequest r;
    OutputOptions o;
    std::optional<EachSpec> each;
    const auto places = parse_command_line(
        argc, argv, o,
        [&](const std::string& a, const std::string& v) {
          if (a == "--x") r.x_dim = v;
          else if (a == "--y") r.y_dim = v;
          else if (a == "--at" || a == "--at-index") take_at(a, v, r);
          else if (a == "--mean") r.mean.push_back(v);
          else if (a == "--each" || a == "--each-index") {
            if (each) throw IngestError("kestrel-rec: --each is given twice", 2);
            each = parse_each(a, v);
          } else return false;
          return true;
        },
        kFromNetcdfUsage);
    if (places.size() != 3)
      throw IngestError(std::string("kestrel-rec: from-netcdf needs FILE, VAR and OUT\nusage:") +
                            (kFromNetcdfUsage + 6), 2);
    // --list is checked before any file is read.
    if (o.list_path && !each)
      throw IngestError("kestrel-rec: --list names the list of an atlas: give --each too", 2);
    r.file = places[0];
    r.variable = places[1];
    // The name defaults to the variable before the split into atlas and single section, so every
    // atlas section shares it.
    if (!o.name_given) o.label.name = r.variable;
    if (each) return write_each(r, *each, o, places[2], notices);
    NetcdfSection in = read_netcdf_section(r, notices);
    write_section(std::move(in.section), o, {r.file + ": " + r.variable, in.marker}, places[2],
                  notices);
  });
}

}  // namespace kestrel::ingest
