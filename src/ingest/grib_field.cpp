/*
 * Reads a GRIB file one message at a time through ecCodes and keeps each message whose string keys
 * equal every --where pair. MessageReader::read drives the walk. The first match fixes the field's
 * names, units, fixed level and order axis. Every match passes through line(), which cuts the
 * field along the requested line in one of three ways: rows along parallels, grid index, or
 * interpolation on a projected grid. section() then sorts the lines by the --order key, refuses
 * duplicate keys and mismatched sizes, and stacks the lines into one Section. It transposes that
 * Section when ordering by level, so that levels run up the section. Each notice is added to the
 * caller's vector at most once.
 */
#include "ingest/grib_field.h"

#include <eccodes.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ingest/axis_text.h"
#include "ingest/grib_projected.h"
#include "ingest/grib_rows.h"
#include "ingest/ingest_error.h"
#include "ingest/input_guard.h"

namespace kestrel::ingest {

namespace {

using Handle = std::unique_ptr<codes_handle, decltype(&codes_handle_delete)>;

// ecCodes writes its own complaints on standard error, a screen of them for
// a file it cannot decode; every refusal here says in one line what is
// wrong, so they are kept quiet.
void quiet_log(const codes_context*, int, const char*) {}

// The keys grib_ls shows, with their values: what a message can be chosen
// (--where) and ordered (--order) by.
std::string ls_keys(codes_handle* h) {
  std::string out;
  codes_keys_iterator* it = codes_keys_iterator_new(h, CODES_KEYS_ITERATOR_SKIP_DUPLICATES, "ls");
  if (!it) return out;
  while (codes_keys_iterator_next(it)) {
    const char* name = codes_keys_iterator_get_name(it);
    // A value that does not fit this buffer, or cannot be read as a string, is skipped rather than
    // shown cut short.
    char value[128] = {};
    size_t len = sizeof value;
    if (codes_get_string(h, name, value, &len) != CODES_SUCCESS) continue;
    // Joined as NAME=VALUE pairs with commas between them, for example "shortName=t,level=500".
    out += (out.empty() ? "" : ",") + std::string(name) + "=" + value;
  }
  codes_keys_iterator_delete(it);
  return out;
}

// An absent or unreadable key reads as the empty string, so this never fails.
std::string string_key(codes_handle* h, const char* key) {
  char value[256] = {};
  size_t len = sizeof value;
  if (codes_get_string(h, key, value, &len) != CODES_SUCCESS) return "";
  return value;
}

// ecCodes' CF standard name of the parameter; "unknown" when it has none.
std::string cf_name(codes_handle* h) {
  const std::string name = string_key(h, "cfName");
  return name == "unknown" ? "" : name;
}

// Callers pass `otherwise` to tell an absent key apart from a real value; grid() passes -1 because
// a real Ni or Nj is never below 1.
long long_key(codes_handle* h, const char* key, long otherwise = 0) {
  long v = otherwise;
  if (codes_get_long(h, key, &v) != CODES_SUCCESS) return otherwise;
  return v;
}

std::vector<double> array_key(codes_handle* h, const char* key, const std::string& where) {
  size_t n = 0;
  if (codes_get_size(h, key, &n) != CODES_SUCCESS)
    throw IngestError(where + ": cannot read its " + key);
  // The first call sizes the buffer. The second call may report fewer values in n, and resize
  // trims the vector to that count.
  std::vector<double> v(n);
  if (codes_get_double_array(h, key, v.data(), &n) != CODES_SUCCESS)
    throw IngestError(where + ": cannot read its " + key);
  v.resize(n);
  return v;
}

// One matching message: its place in the order and the values along the line.
struct Line {
  // The value of the --order key (level, step or any other) read as a double; lines are sorted on
  // it.
  double order;
  std::vector<double> values;
  Axis along;
};

// Grids whose rows lie along parallels, one latitude each.
bool has_parallel_rows(const std::string& grid) {
  return grid == "regular_ll" || grid == "regular_gg" || grid == "reduced_ll" ||
         grid == "reduced_gg";
}

bool is_reduced(const std::string& grid) { return grid.rfind("reduced", 0) == 0; }

// The layout of the points of a grid ecCodes can iterate.
struct Grid {
  long ni, nj;
  // True when the points are stored column by column. With ni=4 and nj=3, point(1,2) is 1*3+2=5 in
  // that case and 2*4+1=9 otherwise.
  bool j_consecutive;
  std::size_t point(long i, long j) const {
    return static_cast<std::size_t>(j_consecutive ? i * nj + j : j * ni + i);
  }
};

class MessageReader {
 public:
  // Holds references only, so the request and the notices vector must outlive the reader. read()
  // fills field_, order_axis_ and cut_ as it goes.
  MessageReader(const GribRequest& r, std::vector<std::string>& notices) : r_(r), notices_(notices) {}

  GribSection read() {
    require_regular_file(r_.file);
    // Set on the default context, so the silence also covers every later ecCodes call in the
    // process.
    codes_context_set_logging_proc(codes_context_get_default(), quiet_log);
    std::FILE* f = std::fopen(r_.file.c_str(), "rb");
    if (!f) throw IngestError(r_.file + ": cannot open: " + std::strerror(errno));
    // Closes the file on every exit, thrown refusals included.
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(f, &std::fclose);
    GribSection out;
    std::vector<Line> lines;
    int count = 0;
    for (;;) {
      int err = 0;
      Handle h(codes_handle_new_from_file(nullptr, f, PRODUCT_GRIB, &err), &codes_handle_delete);
      // A null handle with no error code is the end of the file; with an error code it is a
      // message ecCodes could not decode.
      if (!h) {
        if (err != CODES_SUCCESS)
          throw IngestError(r_.file + ": message " + std::to_string(count + 1) +
                            " cannot be read: " + codes_get_error_message(err));
        break;
      }
      ++count;
      // Count also rises for messages that do not match, so message numbers in refusals are
      // positions in the file.
      if (!matches(h.get())) continue;
      if (lines.empty()) {
        out.short_name = string_key(h.get(), "shortName");
        out.level = long_key(h.get(), "level");
        field_ = {
            out.short_name,  string_key(h.get(), "name"), string_key(h.get(), "units"), {}, "",
            cf_name(h.get())};
        // When lines are ordered by something other than level, the first message's level is a
        // fixed cut of the section, written as "AT <level> hPa" for isobaricInhPa and otherwise
        // with the level type shortened by short_units.
        if (r_.order != "level")
          field_.cuts.push_back("AT " + string_key(h.get(), "level") + " " +
                                short_units(string_key(h.get(), "typeOfLevel") == "isobaricInhPa"
                                                ? "hPa"
                                                : string_key(h.get(), "typeOfLevel")));
        order_axis_ = order_axis(h.get());
      }
      lines.push_back(line(h.get(), count));
    }
    // Telling an empty file apart from a selection that matches nothing gives the more useful
    // refusal.
    if (count == 0) throw IngestError(r_.file + ": holds no GRIB message");
    if (lines.empty())
      throw IngestError(r_.file + ": no message matches " + selection() + " (of " +
                        std::to_string(count) + " messages)");
    // section() runs before the cut is pushed, because cut_ is set by take() while lines are
    // built. The last line read decides it.
    out.section = section(std::move(lines));
    // cut_ stays empty on the index path (grid_line), and there the grid row or column is named
    // instead.
    field_.cuts.push_back(cut_.empty() ? cut_text() : cut_);
    out.section.field = field_;
    return out;
  }

 private:
  const GribRequest& r_;
  std::vector<std::string>& notices_;
  Axis order_axis_;
  FieldText field_;
  std::string cut_;  // where a line along parallels or meridians stands

  std::string cut_text() const {
    // For example, a column with index 3 gives "ALONG GRID COLUMN I=3"; every other kind that
    // reaches here reads as a row.
    if (r_.line.kind == GribLine::Kind::Column)
      return "ALONG GRID COLUMN I=" + std::to_string(r_.line.index);
    return "ALONG GRID ROW J=" + std::to_string(r_.line.index);
  }

  std::string selection() const {
    std::string s;
    for (const auto& [k, v] : r_.where) s += (s.empty() ? "" : ",") + k + "=" + v;
    return s.empty() ? "(every message)" : s;
  }

  // Values are compared as ecCodes' string form, exactly, so "500" and "500.0" differ.
  bool matches(codes_handle* h) const {
    for (const auto& [key, value] : r_.where)
      if (string_key(h, key.c_str()) != value) return false;
    return true;
  }

  // Pressure levels (hPa or Pa) mark the axis as pressure growing downward. Other level types keep
  // their type name with no units. Steps are time, with a stepUnits of "1" shown as h. Any other
  // order key gets only its name.
  Axis order_axis(codes_handle* h) const {
    Axis a;
    a.name = r_.order;
    if (r_.order == "level") {
      const std::string type = string_key(h, "typeOfLevel");
      a.long_name = type == "isobaricInhPa" || type == "isobaricInPa" ? "Pressure" : type;
      a.units = type == "isobaricInhPa" ? "hPa" : type == "isobaricInPa" ? "Pa" : "";
      a.is_pressure = !a.units.empty();
      a.grows_down = a.is_pressure;
    } else if (r_.order == "step") {
      a.long_name = "forecast step";
      a.units = string_key(h, "stepUnits") == "1" ? "h" : string_key(h, "stepUnits");
      a.is_time = true;
    }
    return a;
  }

  Line line(codes_handle* h, int number) {
    const std::string where = r_.file + ": message " + std::to_string(number) + " (" +
                              string_key(h, "shortName") + " at " +
                              string_key(h, "typeOfLevel") + " " + string_key(h, "level") + ")";
    double order = 0;
    // A missing order key is refused with the message's own keys listed, and the other of level
    // and step is suggested.
    if (codes_get_double(h, r_.order.c_str(), &order) != CODES_SUCCESS)
      throw IngestError(where + ": has no key " + r_.order + " to order by (its keys: " +
                        ls_keys(h) + "; choose messages with --where, order them with --order " +
                        (r_.order == "level" ? "step" : "level") + ")");
    const std::string grid_type = string_key(h, "gridType");
    // Refused before the values are decoded, because such grids cannot be placed at all.
    refuse_unplaceable(grid_type, where);
    std::vector<double> values = array_key(h, "values", where);
    // Points the bitmap marks as missing carry missingValue; they become NaN so that later steps
    // can recognise them.
    if (long_key(h, "bitmapPresent")) {
      double missing = 0;
      codes_get_double(h, "missingValue", &missing);
      for (double& v : values)
        if (v == missing) v = NAN;
    }
    Line out{order, {}, {}};
    const bool geographic = r_.line.kind == GribLine::Kind::Meridian ||
                            r_.line.kind == GribLine::Kind::Parallel ||
                            r_.line.kind == GribLine::Kind::ZonalMean;
    // Reduced grids take this path even for a grid row or column, because their rows differ in
    // length and have no single Ni. row_line then refuses a column.
    if (has_parallel_rows(grid_type) && (geographic || is_reduced(grid_type)))
      return take(row_line(grid_rows(h, grid_type, values, where), grid_type, where), out);
    // Every other path needs a rectangular Ni by Nj layout with exactly one value per point.
    const Grid g = grid(h, grid_type, where);
    if (values.size() != static_cast<std::size_t>(g.ni * g.nj))
      throw IngestError(where + ": holds " + std::to_string(values.size()) +
                        " values for a grid of " + std::to_string(g.ni) + " by " +
                        std::to_string(g.nj));
    if (!geographic) {
      grid_line(h, g, values, out, where);
      return out;
    }
    // Only grids whose rows lie along parallels can average along a parallel.
    if (r_.line.kind == GribLine::Kind::ZonalMean)
      throw IngestError(where + ": grid type " + grid_type +
                        " has no rows along parallels to average; take --along lat=Y");
    // Projected grids carry a latitude and a longitude for every point, and the meridian or
    // parallel is interpolated in their cells.
    const ProjectedGrid p{g.ni,
                          g.nj,
                          array_key(h, "latitudes", where),
                          array_key(h, "longitudes", where),
                          std::move(values),
                          g.j_consecutive};
    if (p.lats.size() != p.values.size() || p.lons.size() != p.values.size())
      throw IngestError(where + ": holds " + std::to_string(p.values.size()) + " values for " +
                        std::to_string(p.lats.size()) + " points of its grid");
    return take(r_.line.kind == GribLine::Kind::Meridian
                    ? projected_meridian(p, r_.line.coordinate, where)
                    : projected_parallel(p, r_.line.coordinate, where),
                out);
  }

  // Moves the line's axis and values into out, keeps its cut for the section's field text, and
  // records its note without repeats.
  Line& take(RowLine l, Line& out) {
    out.along = std::move(l.along);
    out.values = std::move(l.values);
    cut_ = l.cut;
    if (!l.note.empty()) note_once(l.note);
    return out;
  }

  // Spectral fields and reduced grids on a rotated or stretched globe hold
  // no rows along parallels that a section could follow.
  static void refuse_unplaceable(const std::string& type, const std::string& where) {
    // Every grid type whose name starts with sh is refused here.
    if (type.rfind("sh", 0) == 0)
      throw IngestError(where + ": grid type " + type +
                        " cannot be placed on a section: it holds spherical harmonics, not "
                        "values at points");
    // Only reduced_ll and reduced_gg, among the reduced types, pass.
    if (is_reduced(type) && !has_parallel_rows(type))
      throw IngestError(where + ": grid type " + type +
                        " cannot be placed on a section: its rows do not lie along the "
                        "parallels of the globe (reduced_ll and reduced_gg grids can be)");
  }

  // The points of the message row by row: a reduced grid's rows hold the
  // counts its pl key gives, a regular grid's Ni each.
  std::vector<GribRow> grid_rows(codes_handle* h, const std::string& type,
                                 const std::vector<double>& values,
                                 const std::string& where) const {
    const std::vector<double> lats = array_key(h, "latitudes", where);
    const std::vector<double> lons = array_key(h, "longitudes", where);
    if (lats.size() != values.size() || lons.size() != values.size())
      throw IngestError(where + ": holds " + std::to_string(values.size()) + " values for " +
                        std::to_string(lats.size()) + " points of its grid");
    std::vector<GribRow> rows;
    // A row's latitude is taken from its first point.
    auto add = [&](const std::vector<std::size_t>& points) {
      std::vector<double> x, v;
      for (std::size_t k : points) x.push_back(lons[k]), v.push_back(values[k]);
      rows.push_back(make_row(lats[points.front()], x, v));
    };
    if (is_reduced(type)) {
      const std::vector<double> pl = array_key(h, "pl", where);
      std::size_t k = 0;
      // pl gives the count of each row in storage order. For example, pl {4,8,4} over 16 values
      // makes rows of points 0–3, 4–11 and 12–15; rows with a count of zero are skipped.
      for (double count : pl) {
        const auto n = static_cast<std::size_t>(count);
        if (count < 0 || k + n > values.size())
          throw IngestError(where + ": its rows (pl) hold more points than its " +
                            std::to_string(values.size()) + " values");
        std::vector<std::size_t> points(n);
        for (std::size_t p = 0; p < n; ++p) points[p] = k + p;
        if (n > 0) add(points);
        k += n;
      }
      // The counts must use up every value exactly, and at least one row must hold points.
      if (k != values.size() || rows.empty())
        throw IngestError(where + ": its rows (pl) hold " + std::to_string(k) + " points for " +
                          std::to_string(values.size()) + " values");
      return rows;
    }
    const Grid g = grid(h, type, where);
    if (values.size() != static_cast<std::size_t>(g.ni * g.nj))
      throw IngestError(where + ": holds " + std::to_string(values.size()) +
                        " values for a grid of " + std::to_string(g.ni) + " by " +
                        std::to_string(g.nj));
    // Each regular row j collects the points i=0..Ni-1 through point(), so both storage orders
    // come out row by row.
    for (long j = 0; j < g.nj; ++j) {
      std::vector<std::size_t> points;
      for (long i = 0; i < g.ni; ++i) points.push_back(g.point(i, j));
      add(points);
    }
    return rows;
  }

  RowLine row_line(const std::vector<GribRow>& rows, const std::string& type,
                   const std::string& where) const {
    switch (r_.line.kind) {
      case GribLine::Kind::Meridian: return meridian(rows, r_.line.coordinate, where);
      case GribLine::Kind::Parallel:
        // The flag tells parallel() whether the grid is regular rather than reduced.
        return parallel(rows, r_.line.coordinate, !is_reduced(type), where);
      case GribLine::Kind::ZonalMean: return zonal_mean(rows);
      case GribLine::Kind::Row: return grid_row(rows, r_.line.index, where);
      // A column falls through to the refusal below, since only reduced grids reach here with that
      // kind.
      case GribLine::Kind::Column: break;
    }
    throw IngestError(where + ": grid type " + type +
                      " has no columns, its rows holding different numbers of points; take a "
                      "meridian with --along lon=X");
  }

  Grid grid(codes_handle* h, const std::string& type, const std::string& where) const {
    // The -1 defaults make an absent Ni or Nj fail the check below.
    Grid g{long_key(h, "Ni", -1), long_key(h, "Nj", -1), long_key(h, "jPointsAreConsecutive") != 0};
    if (g.ni <= 0 || g.nj <= 0)
      throw IngestError(where + ": grid type '" + type +
                        "' is not a grid of rows and columns that ecCodes can lay out, and cannot "
                        "be placed on a section (its keys: " +
                        ls_keys(h) + ")");
    // point() assumes every row runs the same way, which alternating rows would break.
    if (long_key(h, "alternativeRowScanning"))
      throw IngestError(where + ": rows scanned in alternate directions are not supported");
    return g;
  }

  void grid_line(codes_handle* h, const Grid& g, const std::vector<double>& values, Line& out,
                 const std::string& where) {
    const bool column = r_.line.kind == GribLine::Kind::Column;
    const long limit = column ? g.ni : g.nj;
    // The varying index is j for a column and i for a row, so the bound is the other dimension's
    // limit.
    if (r_.line.index >= limit)
      throw IngestError(where + ": the grid has " + std::to_string(limit) +
                        (column ? " columns (i" : " rows (j") + " from 0 to " +
                        std::to_string(limit - 1) + ")");
    // A projected grid (Lambert, polar stereographic) spaces its points
    // evenly in metres: the line is measured in kilometres from its first
    // point. Other grids are numbered by index.
    double spacing = 0;
    // A column steps in j, so it uses DyInMetres; a row steps in i and uses DxInMetres. For
    // example, DxInMetres 3000 gives points at 0, 3, 6 … km.
    if (codes_get_double(h, column ? "DyInMetres" : "DxInMetres", &spacing) == CODES_SUCCESS &&
        spacing > 0) {
      out.along.name = "distance";
      out.along.long_name = "distance";
      out.along.units = "km";
      spacing /= 1000.0;
    } else {
      out.along.name = column ? "j" : "i";
      out.along.long_name = column ? "grid j" : "grid i";
      out.along.is_index = true;
      spacing = 1;
      note_once("warning: the grid has no spacing in metres: the line is numbered by grid index");
    }
    const long n = column ? g.nj : g.ni;
    for (long k = 0; k < n; ++k) {
      out.along.values.push_back(static_cast<double>(k) * spacing);
      out.values.push_back(values[column ? g.point(r_.line.index, k) : g.point(k, r_.line.index)]);
    }
  }

  void note_once(const std::string& text) {
    // A linear search keeps the notices in first-seen order and drops repeats from other messages.
    if (std::find(notices_.begin(), notices_.end(), text) == notices_.end()) notices_.push_back(text);
  }

  Section section(std::vector<Line> lines) const {
    // After the sort, equal order values sit next to each other, so the loop below finds every
    // duplicate.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.order < b.order; });
    for (std::size_t k = 1; k < lines.size(); ++k) {
      if (lines[k].order == lines[k - 1].order)
        throw IngestError(r_.file + ": two messages matching " + selection() + " have " + r_.order +
                          "=" + number_text(lines[k].order) + "; narrow the selection with --where");
      // Sizes are compared with the first line only. Because every line must match it, all lines
      // match one another.
      if (lines[k].values.size() != lines[0].values.size())
        throw IngestError(r_.file + ": the messages matching " + selection() +
                          " lie on grids of different sizes");
    }
    Section s;
    s.x = order_axis_;
    // The along axis comes from the first line and is assumed shared by the others once sizes
    // agree.
    s.y = lines[0].along;
    for (const Line& l : lines) {
      s.x.values.push_back(l.order);
      // Lines are appended whole, so line k fills values k*ny to (k+1)*ny-1.
      s.values.insert(s.values.end(), l.values.begin(), l.values.end());
    }
    // Checked after stacking so that the refusal counts matching messages, not lines.
    if (s.nx() < 2)
      throw IngestError(r_.file + ": only one message matches " + selection() +
                        "; a section needs 2 or more");
    // Levels go up the section: one record per point along the line, each
    // the column of values over the levels. Steps stay across (time to the
    // right).
    if (r_.order == "level") s = transposed(s);
    return s;
  }

  static Section transposed(const Section& in) {
    Section out;
    out.x = in.y;
    out.y = in.x;
    out.field = in.field;
    out.values.resize(in.values.size());
    for (std::size_t i = 0; i < in.nx(); ++i)
      for (std::size_t j = 0; j < in.ny(); ++j) out.values[j * in.nx() + i] = in.at(i, j);
    return out;
  }
};

}  // namespace

GribSection read_grib_section(const GribRequest& request, std::vector<std::string>& notices) {
  // A fresh reader for each call, so no state from an earlier file carries over.
  return MessageReader(request, notices).read();
}

}  // namespace kestrel::ingest
