#include "ingest/netcdf_field.h"

#include <netcdf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "ingest/axis_text.h"
#include "ingest/ingest_error.h"
#include "ingest/netcdf_file.h"

namespace kestrel::ingest {

namespace {

// Units that make an axis a pressure axis (regridded in log-pressure).
const char* const kPressureUnits[] = {"hPa", "Pa", "mb", "mbar", "millibar", "millibars",
                                      "hectopascal", "hectopascals", "pascal", "Pascal"};

// The most values read of one dimension or one variable: a gigabyte as
// doubles, far more than a section the program can draw.
constexpr std::size_t kMostValues = std::size_t{1} << 27;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Dim {
  int id;
  std::string name;
  std::size_t length;
  enum class Role { Axis, At, Mean } role = Role::Axis;
  std::size_t index = 0;  // for At
};

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

class VariableReader {
 public:
  VariableReader(const NetcdfRequest& r, std::vector<std::string>& notices)
      : r_(r), file_(r.file), notices_(notices), where_(r.file + ": " + r.variable) {}

  NetcdfSection read() {
    find_variable();
    cut_dimensions();
    choose_axes();
    NetcdfSection out;
    out.section.x = axis(*x_);
    out.section.y = axis(*y_);
    out.section.values = section_values();
    out.section.field = {r_.variable, file_.text_attribute(var_, "long_name"),
                         file_.text_attribute(var_, "units"), cuts()};
    out.marker = marker_;
    return out;
  }

 private:
  const NetcdfRequest& r_;
  NetcdfFile file_;
  std::vector<std::string>& notices_;
  std::string where_;
  int var_ = -1;
  std::vector<Dim> dims_;
  const Dim* x_ = nullptr;
  const Dim* y_ = nullptr;
  std::string marker_ = "NaN";

  [[noreturn]] void refuse(const std::string& what) const { throw IngestError(where_ + ": " + what); }

  std::vector<std::string> dim_names() const {
    std::vector<std::string> names;
    for (const Dim& d : dims_) names.push_back(d.name);
    return names;
  }

  void find_variable() {
    const auto var = file_.variable(r_.variable);
    if (!var)
      throw IngestError(r_.file + ": no variable " + r_.variable + " (the file holds " +
                        joined(file_.variable_names()) + ")");
    var_ = *var;
    nc_type type{};
    int ndims = 0;
    file_.check(nc_inq_vartype(file_.id(), var_, &type), r_.variable);
    if (type == NC_CHAR || type == NC_STRING) refuse("holds text, not numbers");
    file_.check(nc_inq_varndims(file_.id(), var_, &ndims), r_.variable);
    std::vector<int> ids(static_cast<std::size_t>(ndims));
    file_.check(nc_inq_vardimid(file_.id(), var_, ids.data()), r_.variable);
    for (int id : ids) {
      char name[NC_MAX_NAME + 1] = {};
      size_t len = 0;
      file_.check(nc_inq_dim(file_.id(), id, name, &len), r_.variable);
      dims_.push_back({id, name, len});
    }
    if (ndims < 2)
      refuse("has " + std::to_string(ndims) + " dimension" + (ndims == 1 ? " (" + dims_[0].name + ")" : "s") +
             "; a section needs 2");
  }

  Dim& dim(const std::string& name, const char* option) {
    for (Dim& d : dims_)
      if (d.name == name) return d;
    refuse(std::string(option) + " " + name + ": no such dimension (the dimensions are " +
           joined(dim_names()) + ")");
  }

  // The coordinate variable of a dimension: the variable of its name or,
  // failing that, the one 1-D numeric variable along it (lat(latitude)).
  std::optional<int> coordinate_of(const Dim& d) const {
    if (const auto c = file_.coordinate(d.id, d.name)) return c;
    std::optional<int> found;
    for (const std::string& name : file_.variable_names()) {
      const auto v = file_.variable(name);
      int ndims = 0, dim = -1;
      nc_type type{};
      if (!v || *v == var_ || nc_inq_varndims(file_.id(), *v, &ndims) != NC_NOERR || ndims != 1 ||
          nc_inq_vardimid(file_.id(), *v, &dim) != NC_NOERR || dim != d.id ||
          nc_inq_vartype(file_.id(), *v, &type) != NC_NOERR || type == NC_CHAR ||
          type == NC_STRING)
        continue;
      if (found) return std::nullopt;  // two candidates: neither is sure
      found = *v;
    }
    return found;
  }

  std::vector<double> coordinates(const Dim& d) const {
    if (d.length > kMostValues)
      refuse("dimension " + d.name + " has " + std::to_string(d.length) +
             " values; at most " + std::to_string(kMostValues) + " are read");
    std::vector<double> v(d.length);
    if (const auto c = coordinate_of(d))
      file_.check(nc_get_var_double(file_.id(), *c, v.data()), d.name);
    else
      for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<double>(k);
    return v;
  }

  // INDEX is a whole number counting from 0; a number with a decimal point
  // or an exponent is a coordinate, taken at the nearest grid value.
  std::size_t at_index(const Dim& d, const std::string& spec) const {
    char* end = nullptr;
    const double v = std::strtod(spec.c_str(), &end);
    if (spec.empty() || *end != '\0' || !std::isfinite(v))
      throw IngestError("kestrel-rec: --at " + d.name + "=" + spec +
                        ": the index or value is not a number", 2);
    if (spec.find_first_of(".eE") == std::string::npos) {
      if (v < 0 || v >= static_cast<double>(d.length))
        refuse("--at " + d.name + "=" + spec + ": the index lies outside 0 to " +
               std::to_string(d.length - 1));
      return static_cast<std::size_t>(v);
    }
    if (!coordinate_of(d))
      refuse("--at " + d.name + "=" + spec + ": " + d.name +
             " has no coordinate variable; give an index");
    const std::vector<double> c = coordinates(d);
    std::size_t best = 0;
    for (std::size_t k = 1; k < c.size(); ++k)
      if (std::fabs(c[k] - v) < std::fabs(c[best] - v)) best = k;
    notices_.push_back("--at " + d.name + "=" + spec + ": taking " + d.name + "=" +
                       number_text(c[best]) + " (index " + std::to_string(best) + ")");
    return best;
  }

  void cut_dimensions() {
    for (const auto& [name, spec] : r_.at) {
      Dim& d = dim(name, "--at");
      if (d.role != Dim::Role::Axis) refuse("dimension " + name + " is cut twice");
      d.role = Dim::Role::At;
      d.index = at_index(d, spec);
    }
    for (const std::string& name : r_.mean) {
      Dim& d = dim(name, "--mean");
      if (d.role != Dim::Role::Axis) refuse("dimension " + name + " is cut twice");
      d.role = Dim::Role::Mean;
    }
    auto left = [&] {
      return std::count_if(dims_.begin(), dims_.end(),
                           [](const Dim& d) { return d.role == Dim::Role::Axis; });
    };
    // Length-1 dimensions (a single time, say) are taken at their only index
    // when more than two dimensions are left, unless named as an axis.
    for (Dim& d : dims_)
      if (left() > 2 && d.role == Dim::Role::Axis && d.length == 1 &&
          r_.x_dim != d.name && r_.y_dim != d.name) {
        d.role = Dim::Role::At;
        notices_.push_back("taking " + d.name + " at its only index");
      }
    if (left() != 2) {
      std::vector<std::string> names;
      for (const Dim& d : dims_)
        if (d.role == Dim::Role::Axis) names.push_back(d.name);
      refuse(std::to_string(left()) + " dimensions are left (" + joined(names) +
             "); a section needs 2: cut the others with --at DIM=INDEX or --mean DIM");
    }
  }

  void choose_axes() {
    std::vector<const Dim*> axes;
    for (const Dim& d : dims_)
      if (d.role == Dim::Role::Axis) axes.push_back(&d);
    auto named = [&](const std::optional<std::string>& n, const char* option) -> const Dim* {
      if (!n) return nullptr;
      for (const Dim* d : axes)
        if (d->name == *n) return d;
      refuse(std::string(option) + " " + *n + ": not one of the two dimensions left (" +
             axes[0]->name + ", " + axes[1]->name + ")");
    };
    x_ = named(r_.x_dim, "--x");
    y_ = named(r_.y_dim, "--y");
    if (x_ && y_ && x_ == y_) refuse("--x and --y name the same dimension");
    if (!x_) x_ = (y_ == axes[0]) ? axes[1] : axes[0];
    if (!y_) y_ = (x_ == axes[0]) ? axes[1] : axes[0];
    for (const Dim* d : {x_, y_})
      if (d->length < 2)
        refuse("dimension " + d->name + " has length " + std::to_string(d->length) +
               " and cannot be an axis of the section");
  }

  Axis axis(const Dim& d) const {
    Axis a;
    a.name = d.name;
    a.values = coordinates(d);
    if (const auto c = coordinate_of(d)) {
      a.long_name = file_.text_attribute(*c, "long_name");
      if (a.long_name.empty()) a.long_name = file_.text_attribute(*c, "standard_name");
      a.units = file_.text_attribute(*c, "units");
      const std::string standard = file_.text_attribute(*c, "standard_name");
      a.is_time = a.units.find(" since ") != std::string::npos || standard == "time" ||
                  lower(d.name) == "time" || lower(a.long_name).find("time") != std::string::npos;
      a.is_pressure = standard == "air_pressure" ||
                      std::find(std::begin(kPressureUnits), std::end(kPressureUnits), a.units) !=
                          std::end(kPressureUnits);
      a.grows_down = a.is_pressure || lower(file_.text_attribute(*c, "positive")) == "down";
    } else {
      a.is_time = lower(d.name) == "time";
      a.is_index = true;
      notices_.push_back("warning: " + d.name + " has no coordinate variable: its axis is numbered "
                         "by index, 0 to " + std::to_string(d.length - 1));
    }
    return a;
  }

  // How the other dimensions were cut, for the title of a starting deck.
  std::vector<std::string> cuts() const {
    std::vector<std::string> out;
    for (const Dim& d : dims_) {
      if (d.role == Dim::Role::Mean) out.push_back("MEAN OVER " + upper(d.name));
      if (d.role != Dim::Role::At) continue;
      const Axis a = quiet_axis(d);
      out.push_back("AT " + place(a, a.values[d.index]));
    }
    return out;
  }

  Axis quiet_axis(const Dim& d) const {
    Axis a;
    a.name = d.name;
    a.values = coordinates(d);
    if (const auto c = coordinate_of(d)) a.units = file_.text_attribute(*c, "units");
    else a.is_index = true;
    return a;
  }

  // "51N", "10W", "500 HPA", "TIME 6 H", "LEV INDEX 3".
  static std::string place(const Axis& a, double v) {
    const std::string u = short_units(a.units);
    if (a.is_index) return upper(a.name) + " INDEX " + number_text(v);
    if (u == "DEG N") return number_text(std::fabs(v)) + (v < 0 ? "S" : "N");
    if (u == "DEG E") {
      const double w = std::remainder(v, 360.0);
      return number_text(std::fabs(w)) + (w < 0 ? "W" : "E");
    }
    return upper(a.name) + " " + number_text(v) + (u.empty() ? "" : " " + u);
  }

  static std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }

  // The values that mark a missing point, and how to say so.
  std::vector<double> missing_marks() {
    std::vector<double> marks = file_.number_attribute(var_, "_FillValue");
    if (!marks.empty()) {
      marker_ = "_FillValue " + number_text(marks[0]);
    } else {
      int no_fill = 0;
      double fill = 0;
      nc_type type{};
      nc_inq_vartype(file_.id(), var_, &type);
      // Bytes have no default fill; for other types unwritten points hold it.
      if (type != NC_BYTE && type != NC_UBYTE &&
          nc_inq_var_fill(file_.id(), var_, &no_fill, nullptr) == NC_NOERR && !no_fill) {
        double buf[1];
        if (nc_get_att_double(file_.id(), var_, "_FillValue", buf) != NC_NOERR) {
          switch (type) {
            case NC_SHORT: fill = NC_FILL_SHORT; break;
            case NC_INT: fill = NC_FILL_INT; break;
            case NC_FLOAT: fill = NC_FILL_FLOAT; break;
            case NC_DOUBLE: fill = NC_FILL_DOUBLE; break;
            case NC_USHORT: fill = NC_FILL_USHORT; break;
            case NC_UINT: fill = NC_FILL_UINT; break;
            case NC_INT64: fill = static_cast<double>(NC_FILL_INT64); break;
            case NC_UINT64: fill = static_cast<double>(NC_FILL_UINT64); break;
            default: break;
          }
          if (fill != 0) {
            marks.push_back(fill);
            marker_ = "the default fill value " + number_text(fill);
          }
        }
      }
    }
    const std::vector<double> more = file_.number_attribute(var_, "missing_value");
    if (!more.empty()) {
      marks.insert(marks.end(), more.begin(), more.end());
      marker_ += ", missing_value " + number_text(more[0]);
    }
    return marks;
  }

  std::vector<double> section_values() {
    const std::size_t n = dims_.size();
    std::vector<size_t> start(n), count(n);
    std::size_t total = 1;
    for (std::size_t k = 0; k < n; ++k) {
      const Dim& d = dims_[k];
      start[k] = d.role == Dim::Role::At ? d.index : 0;
      count[k] = d.role == Dim::Role::At ? 1 : d.length;
      if (count[k] != 0 && total > kMostValues / count[k])
        refuse("the part to read holds more than " + std::to_string(kMostValues) + " values");
      total *= count[k];
    }
    std::vector<double> raw(total);
    file_.check(nc_get_vara_double(file_.id(), var_, start.data(), count.data(), raw.data()),
                "cannot read " + r_.variable);
    unpack(raw);
    return arrange(raw, count);
  }

  // Missing points to NaN; scale_factor and add_offset applied to the rest.
  void unpack(std::vector<double>& raw) {
    const std::vector<double> marks = missing_marks();
    const std::vector<double> scale = file_.number_attribute(var_, "scale_factor");
    const std::vector<double> offset = file_.number_attribute(var_, "add_offset");
    const double a = scale.empty() ? 1.0 : scale[0], b = offset.empty() ? 0.0 : offset[0];
    for (double& v : raw) {
      if (std::find(marks.begin(), marks.end(), v) != marks.end()) v = NAN;
      else if (!std::isnan(v)) v = v * a + b;
    }
  }

  // The hyperslab in file order to the section, x first; the --mean
  // dimensions averaged over their valid points.
  std::vector<double> arrange(const std::vector<double>& raw, const std::vector<size_t>& count) {
    const std::size_t n = dims_.size(), ny = y_->length;
    const std::size_t kx = static_cast<std::size_t>(x_ - dims_.data());
    const std::size_t ky = static_cast<std::size_t>(y_ - dims_.data());
    std::vector<double> sum(x_->length * ny, 0.0);
    std::vector<std::size_t> valid(sum.size(), 0);
    std::vector<std::size_t> idx(n, 0);
    std::size_t skipped = 0;
    for (double v : raw) {
      const std::size_t k = idx[kx] * ny + idx[ky];
      if (std::isnan(v)) ++skipped;
      else sum[k] += v, ++valid[k];
      for (std::size_t d = n; d-- > 0;) {  // the odometer of the file order
        if (++idx[d] < count[d]) break;
        idx[d] = 0;
      }
    }
    for (std::size_t k = 0; k < sum.size(); ++k)
      sum[k] = valid[k] ? sum[k] / static_cast<double>(valid[k]) : NAN;
    if (!r_.mean.empty() && skipped > 0)
      notices_.push_back(where_ + ": " + std::to_string(skipped) +
                         " missing values left out of the means");
    return sum;
  }
};

}  // namespace

NetcdfSection read_netcdf_section(const NetcdfRequest& request,
                                  std::vector<std::string>& notices) {
  return VariableReader(request, notices).read();
}

}  // namespace kestrel::ingest
