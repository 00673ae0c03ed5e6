/*
 * Reads one netCDF variable into a Section by running a VariableReader through a fixed order:
 * find_variable records the dimensions, cut_dimensions gives each one a role, choose_axes picks x
 * and y from the two left, and section_values reads one hyperslab, unpacks it, may put model
 * levels on pressure levels and folds it into an x-major grid. The axes and the title cuts are
 * built only after that, because the pressure step rewrites the length and coordinates of a level
 * dimension. Notices go to the caller's vector as they arise, and refusals throw IngestError
 * naming the file and the variable.
 */
#include "ingest/netcdf_field.h"

#include <netcdf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "ingest/axis_text.h"
#include "ingest/axis_units.h"
#include "ingest/hybrid_levels.h"
#include "ingest/ingest_error.h"
#include "ingest/netcdf_file.h"
#include "ingest/netcdf_missing.h"
#include "ingest/time_axis.h"

namespace kestrel::ingest {

namespace {

// The most values read of one dimension or one variable: a gigabyte as
// doubles, far more than a section the program can draw.
constexpr std::size_t kMostValues = std::size_t{1} << 27;

// Each char goes through unsigned char because std::tolower is undefined for negative values other
// than EOF.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// role starts as Axis and is changed by the cuts; length and pressures are rewritten when hybrid
// levels go onto pressure levels.
struct Dim {
  int id;
  std::string name;
  std::size_t length;
  enum class Role { Axis, At, Mean } role = Role::Axis;
  std::size_t index = 0;  // for At
  std::vector<double> pressures = {};  // model levels put on these pressure levels (hPa)
  bool model_levels = false;           // model levels left as they are
};

// Names separated by ", ", with no separator before the first; an empty list gives "".
std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// Holds references to the request and to the caller's notices, so it is used only as a temporary
// inside read_netcdf_section; opening file_ in the constructor can throw IngestError.
class VariableReader {
 public:
  VariableReader(const NetcdfRequest& r, std::vector<std::string>& notices)
      : r_(r), file_(r.file), notices_(notices), where_(r.file + ": " + r.variable) {}

  NetcdfSection read() {
    find_variable();
    cut_dimensions();
    choose_axes();
    NetcdfSection out;
    out.section.values = section_values();  // may put model levels on pressure levels
    // Built after section_values so that a dimension put on pressure levels already has its new
    // length and pressures.
    out.section.x = axis(*x_);
    out.section.y = axis(*y_);
    // cuts() runs here, after cut_dimensions has set every At index it reads.
    out.section.field = {r_.variable,
                         file_.text_attribute(var_, "long_name"),
                         file_.text_attribute(var_, "units"),
                         cuts(),
                         "",
                         file_.text_attribute(var_, "standard_name")};
    // A CF time axis in a unit that reads, its origin said in the title.
    for (const auto& [a, d] : {std::pair{&out.section.x, x_}, std::pair{&out.section.y, y_}})
      if (const auto c = coordinate_of(*d); c && a->is_time)
        if (const auto from = decode_time_axis(*a, file_.text_attribute(*c, "calendar")))
          out.section.field.cuts.push_back(upper(a->name) + " " + *from);
    out.marker = marker_;
    return out;
  }

 private:
  const NetcdfRequest& r_;
  NetcdfFile file_;
  std::vector<std::string>& notices_;
  std::string where_;
  // -1 until find_variable succeeds; every later step reads this id.
  int var_ = -1;
  // In the variable's own dimension order, which is the order of the hyperslab and of the odometer
  // in arrange.
  std::vector<Dim> dims_;
  // x_ and y_ point into dims_, which grows only in find_variable, before choose_axes sets them,
  // so the pointers stay valid.
  const Dim* x_ = nullptr;
  const Dim* y_ = nullptr;
  // Replaced by unpack with the file's own marks; "NaN" stays when the file names none.
  std::string marker_ = "NaN";

  // [[noreturn]] lets callers such as dim() and the named lambda end without a return after
  // calling it.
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
    // Text variables are refused before their dimensions are looked at.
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
    // Checked after the dimensions are collected, so dims_[0] exists for the one-dimension
    // message: a variable on time alone gives "has 1 dimension (time); a section needs 2".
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
    // A variable named like the dimension wins; only without one are all variables scanned,
    // skipping the requested variable itself and any text or multi-dimensional one.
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
    // Guards the allocation of v below, whose size is the dimension's length.
    if (d.length > kMostValues)
      refuse("dimension " + d.name + " has " + std::to_string(d.length) +
             " values; at most " + std::to_string(kMostValues) + " are read");
    // Once a model-level dimension is on pressure levels, its coordinates are those levels and not
    // the file's coordinate variable.
    if (!d.pressures.empty()) return d.pressures;
    std::vector<double> v(d.length);
    if (const auto c = coordinate_of(d))
      file_.check(nc_get_var_double(file_.id(), *c, v.data()), d.name);
    else
      for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<double>(k);
    return v;
  }

  // --at-index: a whole number counting from 0.
  std::size_t cut_index(const Dim& d, const std::string& spec) const {
    char* end = nullptr;
    // errno is cleared first, so ERANGE can only come from this strtoll.
    errno = 0;
    const long long k = std::strtoll(spec.c_str(), &end, 10);
    if (spec.empty() || *end != '\0' || errno == ERANGE)
      throw IngestError(
          "kestrel-rec: --at-index " + d.name + "=" + spec + ": the index is not a whole number",
          2);
    // Example: for a length of 4, "4" and "-1" are refused with the range 0 to 3.
    if (k < 0 || static_cast<unsigned long long>(k) >= d.length)
      refuse("--at-index " + d.name + "=" + spec + ": the index lies outside 0 to " +
             std::to_string(d.length - 1));
    return static_cast<std::size_t>(k);
  }

  // --at: a coordinate value, whole or not, taken at the nearest point; a
  // value more than half a step past either end is refused with the range.
  std::size_t cut_value(const Dim& d, const std::string& spec) const {
    char* end = nullptr;
    const double v = std::strtod(spec.c_str(), &end);
    const std::string cut = "--at " + d.name + "=" + spec;
    if (spec.empty() || *end != '\0' || !std::isfinite(v))
      throw IngestError("kestrel-rec: " + cut + ": the value is not a number", 2);
    const std::vector<double> c = coordinates(d);
    // best is the nearest point and lo and hi the smallest and largest coordinates, so unsorted or
    // descending coordinates work; with a strict < a tie keeps the lower index.
    std::size_t best = 0, lo = 0, hi = 0;
    for (std::size_t k = 1; k < c.size(); ++k) {
      if (std::fabs(c[k] - v) < std::fabs(c[best] - v)) best = k;
      if (c[k] < c[lo]) lo = k;
      if (c[k] > c[hi]) hi = k;
    }
    // Half the step next to each end (none for a single point).
    auto half_step = [&](std::size_t k) {
      double step = INFINITY;
      for (std::size_t m = 0; m < c.size(); ++m)
        if (m != k) step = std::fmin(step, std::fabs(c[m] - c[k]));
      return std::isfinite(step) ? step / 2 : 0.0;
    };
    // Example: coordinates 0, 10, 20 give half steps of 5, so 26 is refused while 24 takes index 2
    // with a notice; a single point has half step 0 and accepts only its exact value.
    if (v < c[lo] - half_step(lo) || v > c[hi] + half_step(hi))
      refuse(cut + ": outside the coordinates of " + d.name + ", " + number_text(c[lo]) + " to " +
             number_text(c[hi]) + (coordinate_of(d) ? "" : " (its indices)"));
    if (c[best] != v)
      notices_.push_back(cut + ": taking " + d.name + "=" + number_text(c[best]) + " (index " +
                         std::to_string(best) + "), the nearest");
    return best;
  }

  void cut_dimensions() {
    for (const Cut& cut : r_.at) {
      // dim() refuses an unknown name and lists the dimensions there are.
      Dim& d = dim(cut.dim, cut.by_index ? "--at-index" : "--at");
      // Any role other than Axis means an earlier --at, --at-index or --mean already took this
      // dimension.
      if (d.role != Dim::Role::Axis) refuse("dimension " + cut.dim + " is cut twice");
      d.role = Dim::Role::At;
      d.index = cut.by_index ? cut_index(d, cut.spec) : cut_value(d, cut.spec);
    }
    for (const std::string& name : r_.mean) {
      Dim& d = dim(name, "--mean");
      if (d.role != Dim::Role::Axis) refuse("dimension " + name + " is cut twice");
      d.role = Dim::Role::Mean;
    }
    // Recounted at every call, so the loop below stops taking length-1 dimensions as soon as two
    // axes remain.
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
    // A length-1 dimension named by --x or --y is left here and refused in choose_axes instead.
    if (left() != 2) {
      std::vector<std::string> names;
      for (const Dim& d : dims_)
        if (d.role == Dim::Role::Axis) names.push_back(d.name);
      refuse(std::to_string(left()) + " dimensions are left (" + joined(names) +
             "); a section needs 2: cut the others with --at DIM=VALUE, --at-index DIM=K or --mean "
             "DIM");
    }
  }

  void choose_axes() {
    std::vector<const Dim*> axes;
    for (const Dim& d : dims_)
      if (d.role == Dim::Role::Axis) axes.push_back(&d);
    // axes holds exactly two entries here, which the message relies on; refuse does not return, so
    // every path leaves the lambda.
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
    // Unasked, a vertical coordinate runs up the section, as it stands.
    if (!x_ && !y_ && vertical(*axes[0]) && !vertical(*axes[1])) y_ = axes[0];
    // Without any rule the first of the two left in file order is x and the second y; dims (lev,
    // lat) with lev vertical give x = lat, y = lev.
    if (!x_) x_ = (y_ == axes[0]) ? axes[1] : axes[0];
    if (!y_) y_ = (x_ == axes[0]) ? axes[1] : axes[0];
    for (const Dim* d : {x_, y_}) {
      if (d->length > kMostValues)
        refuse("dimension " + d->name + " has " + std::to_string(d->length) + " values; at most " +
               std::to_string(kMostValues) + " are read");
      // A single point cannot span an axis; this catches a length-1 dimension named by --x or --y.
      if (d->length < 2)
        refuse("dimension " + d->name + " has length " + std::to_string(d->length) +
               " and cannot be an axis of the section");
    }
  }

  // A vertical coordinate: CF's axis "Z" or "positive", a pressure, or a
  // hybrid or sigma level.
  bool vertical(const Dim& d) const {
    const auto c = coordinate_of(d);
    // Without a coordinate variable no dimension counts as vertical.
    if (!c) return false;
    const std::string units = file_.text_attribute(*c, "units");
    return lower(file_.text_attribute(*c, "axis")) == "z" ||
           !file_.text_attribute(*c, "positive").empty() || is_pressure_units(units) ||
           file_.text_attribute(*c, "standard_name").find("atmosphere_") == 0 ||
           units.find("sigma") != std::string::npos;
  }

  Axis axis(const Dim& d) const {
    Axis a;
    a.name = d.name;
    a.values = coordinates(d);
    if (!d.pressures.empty()) {
      a.long_name = "pressure";
      a.units = "hPa";
      // Pressure grows downward, so the axis is drawn with its values increasing down.
      a.is_pressure = a.grows_down = true;
      return a;
    }
    if (const auto c = coordinate_of(d)) {
      a.long_name = file_.text_attribute(*c, "long_name");
      if (a.long_name.empty()) a.long_name = file_.text_attribute(*c, "standard_name");
      a.units = file_.text_attribute(*c, "units");
      const std::string standard = file_.text_attribute(*c, "standard_name");
      // Any one hint makes it time: a "since" unit, the standard name, the dimension's name, or
      // "time" in the long name.
      a.is_time = a.units.find(" since ") != std::string::npos || standard == "time" ||
                  lower(d.name) == "time" || lower(a.long_name).find("time") != std::string::npos;
      a.is_pressure = standard == "air_pressure" || is_pressure_units(a.units);
      a.grows_down =
          a.is_pressure || d.model_levels || lower(file_.text_attribute(*c, "positive")) == "down";
    } else {
      a.is_time = lower(d.name) == "time";
      a.is_index = true;
      // Such an axis has length at least 2 after choose_axes, so length-1 here does not wrap.
      notices_.push_back("warning: " + d.name + " has no coordinate variable: its axis is numbered "
                         "by index, 0 to " + std::to_string(d.length - 1));
    }
    return a;
  }

  // How the other dimensions were cut, for the title of a starting deck.
  std::vector<std::string> cuts() const {
    std::vector<std::string> out;
    for (const Dim& d : dims_) {
      // Lines come in the variable's dimension order, not the order of the options.
      if (d.role == Dim::Role::Mean) out.push_back("MEAN OVER " + upper(d.name));
      if (d.role != Dim::Role::At) continue;
      // quiet_axis, not axis, so a cut dimension without a coordinate variable adds no warning
      // notice.
      Axis a = quiet_axis(d);
      // A time is said from its origin, in the unit its axis would have.
      const auto c = coordinate_of(d);
      const auto from = c ? decode_time_axis(a, file_.text_attribute(*c, "calendar")) : std::nullopt;
      // d.index was checked against the length by cut_index or cut_value, or is 0 for a length-1
      // dimension.
      out.push_back("AT " + place(a, a.values[d.index]) + (from ? " " + *from : ""));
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
    // An index axis names the index itself, as in "LEV INDEX 3".
    if (a.is_index) return upper(a.name) + " INDEX " + number_text(v);
    if (u == "DEG N") return number_text(std::fabs(v)) + (v < 0 ? "S" : "N");
    if (u == "DEG E") {
      // remainder brings longitude into -180 to 180: 350 becomes -10 and reads "10W".
      const double w = std::remainder(v, 360.0);
      return number_text(std::fabs(w)) + (w < 0 ? "W" : "E");
    }
    return upper(a.name) + " " + number_text(v) + (u.empty() ? "" : " " + u);
  }

  static std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }

  std::vector<double> section_values() {
    const std::size_t n = dims_.size();
    std::vector<size_t> start(n), count(n);
    std::size_t total = 1;
    for (std::size_t k = 0; k < n; ++k) {
      const Dim& d = dims_[k];
      // A cut dimension reads one point at its index; every other dimension is read whole.
      start[k] = d.role == Dim::Role::At ? d.index : 0;
      count[k] = d.role == Dim::Role::At ? 1 : d.length;
      // Checked before the multiplication so total cannot overflow; a zero count skips the test
      // and makes total 0.
      if (count[k] != 0 && total > kMostValues / count[k])
        refuse("the part to read holds more than " + std::to_string(kMostValues) + " values");
      total *= count[k];
    }
    std::vector<double> raw(total);
    file_.check(nc_get_vara_double(file_.id(), var_, start.data(), count.data(), raw.data()),
                "cannot read " + r_.variable);
    // Unpacked before the level step so that interpolation sees physical values and NaN for
    // missing points.
    unpack(raw);
    to_pressure_levels(raw, start, count);
    return arrange(raw, count);
  }

  // Model levels left as an axis go onto pressure levels, column by column,
  // when the file holds their terms; otherwise they stay, with a warning.
  void to_pressure_levels(std::vector<double>& raw, const std::vector<size_t>& start,
                          std::vector<size_t>& count) {
    for (std::size_t kl = 0; kl < dims_.size(); ++kl) {
      Dim& d = dims_[kl];
      const auto c = coordinate_of(d);
      // Only dimensions still left as axes are considered; a cut or averaged dimension keeps its
      // model levels untouched.
      if (d.role != Dim::Role::Axis || !c || !is_model_level(file_, *c)) continue;
      const auto terms = hybrid_terms(file_, *c, notices_);
      if (!terms) {
        // model_levels makes axis() draw the levels growing down.
        d.model_levels = true;
        notices_.push_back("warning: " + d.name +
                           " holds model levels, but the file holds no "
                           "coefficients and surface pressure for them: drawn as levels, the "
                           "model top up");
        continue;
      }
      // Each level needs one coefficient; a mismatch is refused rather than interpolated.
      if (terms->a.size() != d.length)
        refuse(terms->described + ": " + std::to_string(terms->a.size()) + " coefficients for " +
               std::to_string(d.length) + " levels of " + d.name);
      std::vector<std::size_t> ps_at;
      // ps_at holds the position in dims_ of each dimension the surface pressure runs along, all
      // of which must be dimensions of the variable.
      for (const std::string& name : terms->ps_dims) {
        const auto k =
            std::find_if(dims_.begin(), dims_.end(), [&](const Dim& e) { return e.name == name; });
        if (k == dims_.end())
          refuse("the surface pressure (" + terms->described + ") runs along " + name + ", which " +
                 r_.variable + " does not");
        ps_at.push_back(static_cast<std::size_t>(k - dims_.begin()));
      }
      const std::vector<double> levels = pressure_levels(*terms);
      raw = hyperslab_on_levels(raw, start, count, kl, ps_at, *terms, levels);
      // count and length take the new level count so that arrange and axis() agree with the
      // rewritten raw.
      count[kl] = levels.size();
      d.length = levels.size();
      d.pressures = levels;
      notices_.push_back(d.name + " holds hybrid levels (" + terms->described + "): put on " +
                         std::to_string(levels.size()) +
                         " pressure levels even in log-pressure "
                         "from " +
                         number_text(levels.front()) + " to " + number_text(levels.back()) +
                         " hPa, missing below the lowest model "
                         "level of each column");
    }
  }

  // Missing points to NaN; scale_factor and add_offset applied to the rest.
  void unpack(std::vector<double>& raw) {
    const MissingMarks marks = missing_marks(file_, var_);
    // marker_ is the list of marks joined, as used in the missing-value messages.
    marker_ = joined(marks.text);
    const std::vector<double> scale = file_.number_attribute(var_, "scale_factor");
    const std::vector<double> offset = file_.number_attribute(var_, "add_offset");
    // Only the first value of each attribute is used; without them the scale is 1 and the offset
    // 0.
    const double a = scale.empty() ? 1.0 : scale[0], b = offset.empty() ? 0.0 : offset[0];
    // The marks are tested on the packed value, before scaling: with scale 0.01 and offset 273.15
    // a raw 1000 becomes 283.15.
    for (double& v : raw) v = marks.missing(v) ? NAN : v * a + b;
  }

  // The hyperslab in file order to the section, x first; the --mean
  // dimensions averaged over their valid points.
  std::vector<double> arrange(const std::vector<double>& raw, const std::vector<size_t>& count) {
    // The section is x-major: point (ix, iy) sits at ix*ny + iy; the pointer differences give the
    // positions of x and y in dims_.
    const std::size_t n = dims_.size(), ny = y_->length;
    const std::size_t kx = static_cast<std::size_t>(x_ - dims_.data());
    const std::size_t ky = static_cast<std::size_t>(y_ - dims_.data());
    std::vector<double> sum(x_->length * ny, 0.0);
    std::vector<std::size_t> valid(sum.size(), 0);
    std::vector<std::size_t> idx(n, 0);
    std::size_t skipped = 0;
    for (double v : raw) {
      // Cut dimensions have count 1 and averaged ones fall on the same k, so every value of an
      // averaged run adds to one cell.
      const std::size_t k = idx[kx] * ny + idx[ky];
      if (std::isnan(v)) ++skipped;
      else sum[k] += v, ++valid[k];
      // The last dimension turns fastest, matching the order in which netCDF returns a hyperslab.
      for (std::size_t d = n; d-- > 0;) {  // the odometer of the file order
        if (++idx[d] < count[d]) break;
        idx[d] = 0;
      }
    }
    for (std::size_t k = 0; k < sum.size(); ++k)
      sum[k] = valid[k] ? sum[k] / static_cast<double>(valid[k]) : NAN;
    // skipped counts every NaN, but the notice is given only when something was averaged.
    if (!r_.mean.empty() && skipped > 0)
      notices_.push_back(where_ + ": " + std::to_string(skipped) +
                         " missing values left out of the means");
    return sum;
  }
};

}  // namespace

NetcdfSection read_netcdf_section(const NetcdfRequest& request,
                                  std::vector<std::string>& notices) {
  // The reader, and the file it holds open, last only for this statement; the NetcdfFile
  // destructor closes the file as it ends.
  return VariableReader(request, notices).read();
}

}  // namespace kestrel::ingest
