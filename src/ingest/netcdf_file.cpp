/*
 * Wraps a netCDF-C file id opened read-only: the constructor passes the path to
 * require_regular_file before opening, and the destructor closes an opened id. check turns a
 * library status into an IngestError carrying the path and the library's message. The look-ups
 * return an empty value or nullopt when something is absent or fails, so callers can treat a
 * missing attribute as having none; variable_names is the one that throws, when the variable count
 * cannot be read.
 */
#include "ingest/netcdf_file.h"

#include <netcdf.h>

#include "ingest/ingest_error.h"
#include "ingest/input_guard.h"

namespace kestrel::ingest {

NetcdfFile::NetcdfFile(const std::string& path) : path_(path) {
  require_regular_file(path);
  const int status = nc_open(path.c_str(), NC_NOWRITE, &id_);
  if (status != NC_NOERR) {
    id_ = -1;
    throw IngestError(path + ": cannot open: " + nc_strerror(status));
  }
}

NetcdfFile::~NetcdfFile() {
  // A negative id means the file never opened, so there is nothing to close.
  if (id_ >= 0) nc_close(id_);
}

void NetcdfFile::check(int status, const std::string& what) const {
  if (status != NC_NOERR) throw IngestError(path_ + ": " + what + ": " + nc_strerror(status));
}

std::optional<int> NetcdfFile::variable(const std::string& name) const {
  int var = -1;
  if (nc_inq_varid(id_, name.c_str(), &var) != NC_NOERR) return std::nullopt;
  return var;
}

std::vector<std::string> NetcdfFile::variable_names() const {
  int count = 0;
  check(nc_inq_nvars(id_, &count), "cannot list the variables");
  std::vector<std::string> names;
  for (int v = 0; v < count; ++v) {
    char name[NC_MAX_NAME + 1] = {};
    // A name that cannot be read is skipped, so the list can hold fewer names than the count.
    if (nc_inq_varname(id_, v, name) == NC_NOERR) names.emplace_back(name);
  }
  return names;
}

std::string NetcdfFile::text_attribute(int var, const char* name) const {
  nc_type type{};
  size_t len = 0;
  // An absent attribute and an empty one both give "".
  if (nc_inq_att(id_, var, name, &type, &len) != NC_NOERR || len == 0) return "";
  if (type == NC_CHAR) {
    std::string text(len, '\0');
    if (nc_get_att_text(id_, var, name, text.data()) != NC_NOERR) return "";
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }
  if (type == NC_STRING) {
    std::vector<char*> strings(len, nullptr);
    if (nc_get_att_string(id_, var, name, strings.data()) != NC_NOERR) return "";
    // Only the first string of a string attribute is kept; the library allocates them, so all len
    // are handed back to nc_free_string.
    std::string text = strings[0] ? strings[0] : "";
    nc_free_string(len, strings.data());
    return text;
  }
  return "";
}

std::vector<double> NetcdfFile::number_attribute(int var, const char* name) const {
  nc_type type{};
  size_t len = 0;
  if (nc_inq_att(id_, var, name, &type, &len) != NC_NOERR || len == 0) return {};
  // Text attributes are not numbers here; any numeric type is converted to double by
  // nc_get_att_double.
  if (type == NC_CHAR || type == NC_STRING) return {};
  std::vector<double> values(len);
  if (nc_get_att_double(id_, var, name, values.data()) != NC_NOERR) return {};
  return values;
}

std::optional<int> NetcdfFile::coordinate(int dim, const std::string& dim_name) const {
  const auto var = variable(dim_name);
  if (!var) return std::nullopt;
  int ndims = 0, dimid = -1;
  nc_type type{};
  // Each failed query or a mismatch gives nullopt, so a variable of the same name that is not 1-D
  // along this dimension, or that holds text, is not a coordinate.
  if (nc_inq_varndims(id_, *var, &ndims) != NC_NOERR || ndims != 1) return std::nullopt;
  if (nc_inq_vardimid(id_, *var, &dimid) != NC_NOERR || dimid != dim) return std::nullopt;
  if (nc_inq_vartype(id_, *var, &type) != NC_NOERR || type == NC_CHAR || type == NC_STRING)
    return std::nullopt;
  return var;
}

}  // namespace kestrel::ingest
