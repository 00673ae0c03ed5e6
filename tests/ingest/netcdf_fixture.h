// Small netCDF files written with the library's own writer for the tests.
#pragma once

#include <netcdf.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kestrel::testing {

// One dimension of the file; a coordinate variable of the same name, in doubles, is written only
// when `coords` is non-empty.
struct NcDim {
  std::string name;
  std::vector<double> coords;  // empty: no coordinate variable (length in `length`)
  std::string long_name, units;
  std::size_t length = 0;
  // When `coords` is given its count is the length and `length` is ignored.
  std::size_t size() const { return coords.empty() ? length : coords.size(); }
};

struct NcVar {
  std::string name;
  std::vector<std::string> dims;
  std::vector<float> values;  // in file order
  std::optional<float> fill;
  std::string long_name, units;
  // Each pair becomes one float attribute holding all of its values, such as the two of
  // valid_range.
  std::vector<std::pair<std::string, std::vector<float>>> number_atts = {};  // valid_range, ...
};

inline void nc_ok(int status) {
  if (status != NC_NOERR) throw std::runtime_error(nc_strerror(status));
}

// Empty text writes no attribute at all, so the file then has no long_name or units.
inline void put_text(int nc, int var, const char* name, const std::string& text) {
  if (!text.empty()) nc_ok(nc_put_att_text(nc, var, name, text.size(), text.c_str()));
}

// Defines every dimension and variable first, ends define mode, and only then writes data, the
// order the netCDF API requires.
inline void write_netcdf(const std::string& path, const std::vector<NcDim>& dims,
                         const std::vector<NcVar>& vars) {
  int nc = -1;
  nc_ok(nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &nc));
  std::vector<int> dim_ids, coord_ids;
  for (const NcDim& d : dims) {
    int id = -1, var = -1;
    nc_ok(nc_def_dim(nc, d.name.c_str(), d.size(), &id));
    dim_ids.push_back(id);
    if (!d.coords.empty()) {
      nc_ok(nc_def_var(nc, d.name.c_str(), NC_DOUBLE, 1, &id, &var));
      put_text(nc, var, "long_name", d.long_name);
      put_text(nc, var, "units", d.units);
    }
    // Holds -1 for a dimension without coordinates, so that coord_ids stays indexed like dims.
    coord_ids.push_back(var);
  }
  std::vector<int> var_ids;
  for (const NcVar& v : vars) {
    std::vector<int> ids;
    // Dimensions are found by name; a name not in dims adds nothing, lowering the variable's rank.
    for (const std::string& dn : v.dims)
      for (std::size_t k = 0; k < dims.size(); ++k)
        if (dims[k].name == dn) ids.push_back(dim_ids[k]);
    int id = -1;
    nc_ok(nc_def_var(nc, v.name.c_str(), NC_FLOAT, static_cast<int>(ids.size()), ids.data(), &id));
    if (v.fill) nc_ok(nc_put_att_float(nc, id, "_FillValue", NC_FLOAT, 1, &*v.fill));
    put_text(nc, id, "long_name", v.long_name);
    put_text(nc, id, "units", v.units);
    for (const auto& [name, values] : v.number_atts)
      nc_ok(nc_put_att_float(nc, id, name.c_str(), NC_FLOAT, values.size(), values.data()));
    var_ids.push_back(id);
  }
  nc_ok(nc_enddef(nc));
  for (std::size_t k = 0; k < dims.size(); ++k)
    if (!dims[k].coords.empty()) nc_ok(nc_put_var_double(nc, coord_ids[k], dims[k].coords.data()));
  // The library reads the product of the dimension lengths from values, e.g. 2*3*4*5 = 120 floats
  // for T(time, lev, lat, lon).
  for (std::size_t k = 0; k < vars.size(); ++k)
    nc_ok(nc_put_var_float(nc, var_ids[k], vars[k].values.data()));
  nc_ok(nc_close(nc));
}

}  // namespace kestrel::testing
