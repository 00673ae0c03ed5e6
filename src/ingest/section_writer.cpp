#include "ingest/section_writer.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <tuple>

#include "ingest/axis_order.h"
#include "ingest/axis_spacing.h"
#include "ingest/axis_text.h"
#include "ingest/axis_units.h"
#include "ingest/card2.h"
#include "ingest/ingest_error.h"
#include "ingest/missing_values.h"
#include "ingest/starting_deck.h"
#include "io/whole_file.h"
#include "records/packing_range.h"
#include "records/record_writer.h"

namespace kestrel::ingest {

namespace {

// An axis even in its values is drawn under linear numbers; a pressure axis
// even in log-pressure under logarithmic ones. Any other is regridded (to
// --regrid N values, or as many as keep its finest step), or warned of with
// --no-regrid.
void settle_spacing(Section& s, const OutputOptions& o, std::vector<std::string>& notices) {
  for (bool along_x : {true, false}) {
    Axis& a = along_x ? s.x : s.y;
    const auto u = unevenness(a);
    if (!u) continue;
    if (a.is_pressure && !unevenness(a, true)) {
      a.logarithmic = true;
      continue;
    }
    if (o.no_regrid) {
      notices.push_back(uneven_warning(a, *u));
      continue;
    }
    // --regrid-linear makes even a pressure axis even in pressure.
    const bool in_log = a.is_pressure && !o.regrid_linear && a.values.front() > 0;
    std::string how = "";
    std::size_t n = o.regrid.value_or(0);
    if (!o.regrid) {
      const std::size_t finest = values_for_finest_step(a, in_log);
      n = std::min(finest, kMostEvenValues);
      how = finest > n
                ? ", capped at " + std::to_string(n) + " (keeping the finest step would take " +
                      std::to_string(finest) + "; --regrid N sets the number)"
                : ", keeping the finest step (--regrid N sets the number, --no-regrid keeps "
                  "the file's spacing)";
    }
    const bool pressure = a.is_pressure;
    a.is_pressure = in_log;
    regrid(s, along_x, n);
    a.is_pressure = pressure;
    a.logarithmic = in_log;
    notices.push_back("the spacing of " + a.name + " is uneven: regridded to " + std::to_string(n) +
                      " even values from " + number_text(a.values.front()) + " to " +
                      number_text(a.values.back()) + (in_log ? " in log-pressure" : "") + how);
  }
}

// Units as asked for, or as read at a glance.
void settle_units(Section& s, const OutputOptions& o, std::vector<std::string>& notices) {
  for (auto [axis, asked, option] :
       {std::tuple{&s.x, &o.x_units, "--x-units"}, std::tuple{&s.y, &o.y_units, "--y-units"}}) {
    if (*asked) notices.push_back(convert_axis(*axis, **asked, option));
    else if (auto n = readable_axis_units(*axis)) notices.push_back(*n);
  }
  if (o.units) notices.push_back(convert_field(s, *o.units));
}

// Rows even in log-pressure carry true numbers only on a logarithmic axis,
// which card 1 asks for.
std::optional<std::string> log_axis_notice(const Section& s) {
  if (!s.x.logarithmic && !s.y.logarithmic) return std::nullopt;
  const std::string words =
      std::string("LOG ") + (s.x.logarithmic ? "X" : "") + (s.y.logarithmic ? "Y" : "");
  return (s.y.logarithmic ? s.y.name : s.x.name) +
         " is even in log-pressure: write " + words +
         " in columns 62-75 of card 1 for true pressure numbers (--deck writes it)";
}

int32_t record_step(const Section& s, const OutputOptions& o, std::size_t i) {
  if (s.x.is_time && !o.step_given) {
    const double t = std::round(s.x.values[i]);
    if (t < INT32_MIN || t > INT32_MAX)
      throw IngestError(s.x.name + ": the time " + number_text(s.x.values[i]) +
                        " does not fit a record's STEP; give --step");
    return static_cast<int32_t>(t);
  }
  const int64_t step = int64_t{o.label.step} + static_cast<int64_t>(i);
  if (step > INT32_MAX) throw IngestError("the records' STEP passes 2147483647");
  return static_cast<int32_t>(step);
}

// Values above binary32's range become infinities at densities 0 and 2..32,
// and density 1's binary64 is refused by the reader, which unpacks every
// record to binary32: no record can carry them.
void check_binary32(const std::vector<double>& row, const std::string& where) {
  for (std::size_t j = 0; j < row.size(); ++j)
    if (std::fabs(row[j]) > FLT_MAX)
      throw IngestError(where + ", position " + std::to_string(j + 1) + ": the value " +
                        number_text(row[j]) +
                        " is beyond single precision, in which kestrel reads every record; "
                        "convert the field to smaller units (--units)");
}

bool holds_special(const std::vector<double>& values) {
  for (double v : values)
    if (is_special(v)) return true;
  return false;
}

// A packed record stores codes between its extremes, which the special
// value would stretch over every other value. Unpacked binary64 (density
// 1) carries it exactly and is chosen unless --npack says otherwise;
// density 0 would too, but the program warns of every such record.
int settle_density(const Section& s, const OutputOptions& o, std::vector<std::string>& notices) {
  if (o.npack_given || !holds_special(s.values)) return o.label.npack;
  notices.push_back(
      "records written unpacked (density 1), which carries the special value "
      "1.0E38 exactly");
  return 1;
}

// A record that mixes the special value with data cannot be packed.
void check_special_packing(const std::vector<double>& row, const std::string& where, int npack) {
  if (std::abs(npack) <= 1 || !holds_special(row)) return;
  for (double v : row)
    if (!is_special(v))
      throw IngestError(where +
                        ": the special value 1.0E38 of missing points cannot be packed "
                        "beside other values at density " +
                        std::to_string(std::abs(npack)) + "; leave out --npack, or give 0 or 1");
}

std::vector<NumericRecord> records(const Section& s, const OutputOptions& o, int npack,
                                   const std::string& source) {
  std::vector<NumericRecord> out;
  const std::size_t ny = s.ny();
  if (ny > INT32_MAX) throw IngestError(source + ": too many values per record");
  for (std::size_t i = 0; i < s.nx(); ++i) {
    const std::string where = source + ": record " + std::to_string(i + 1);
    std::vector<double> row(s.values.begin() + i * ny, s.values.begin() + (i + 1) * ny);
    check_binary32(row, where);
    check_special_packing(row, where, npack);
    if (auto why = packing_wipe_out_text(row, npack)) throw IngestError(where + ", " + *why);
    RecordLabel l = o.label;
    l.npack = npack;
    l.step = record_step(s, o, i);
    l.lx = static_cast<int32_t>(ny);
    out.emplace_back(l, std::move(row));
  }
  return out;
}

// The output, written whole: through a symbolic link to its target, in
// place into a device; removed unless committed.
struct Scratch {
  WholeFile file;
  std::string path, target;
  explicit Scratch(const std::string& t) : file(t), path(file.temp()), target(t) {
    if (!file.failure().empty()) throw IngestError(t + ": cannot write: " + file.failure());
  }
  void commit() {
    if (const std::string failure = file.commit(); !failure.empty())
      throw IngestError(target + ": cannot write: " + failure);
  }
};

// An axis is drawn from its coordinates: each must be a number.
void check_finite_axes(const Section& s, const std::string& source) {
  for (const Axis* a : {&s.x, &s.y})
    for (std::size_t k = 0; k < a->values.size(); ++k)
      if (!std::isfinite(a->values[k]))
        throw IngestError(source + ": the coordinate " + a->name + " holds " +
                          number_text(a->values[k]) + " at index " + std::to_string(k) +
                          "; an axis needs finite values");
}

// The section in units of 10**power, as the deck's levels and title are:
// every data value divided, the special value of missing points kept.
Section in_units_of(const Section& s, int power) {
  Section scaled = s;
  const double unit = std::pow(10.0, power);
  for (double& v : scaled.values)
    if (std::isfinite(v) && !is_special(v)) v /= unit;
  return scaled;
}

void write_text(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  const bool ok = f && std::fputs(text.c_str(), f) >= 0;
  if (!f || std::fclose(f) != 0 || !ok) throw IngestError(path + ": cannot write");
}

}  // namespace

Section settle_section(Section s, const OutputOptions& o, const SectionSource& source,
                       std::vector<std::string>& notices) {
  check_finite_axes(s, source.name);
  if (o.x_title) s.x.title = *o.x_title;
  if (o.y_title) s.y.title = *o.y_title;
  if (o.title) s.field.title = *o.title;
  settle_units(s, o, notices);
  const FileOrder file_order = turn_increasing(s);
  // Regridding carries NaN into every target point that a missing point
  // would share in, so the rule is applied after it.
  const MissingCount missing = count_missing(s);
  settle_spacing(s, o, notices);
  if (auto n = settle_missing(s, o.missing, missing, source.name, source.marker))
    notices.push_back(*n);
  for (std::string& n : keep_up(s, file_order)) notices.push_back(std::move(n));
  if (!o.deck_path)
    if (auto n = log_axis_notice(s)) notices.push_back(*n);
  return s;
}

void write_settled(const Section& s, const OutputOptions& o, const DeckPlan& plan,
                   const SectionSource& source, const std::string& out,
                   std::vector<std::string>& notices) {
  const int npack = settle_density(s, o, notices);
  std::optional<Section> scaled;
  if (o.deck_path && plan.power != 0) scaled = in_units_of(s, plan.power);
  const std::vector<NumericRecord> recs = records(scaled ? *scaled : s, o, npack, source.name);
  scaled.reset();
  const std::string card = card2(s) + "\n";
  const std::string deck = o.deck_path ? starting_deck(s, card2(s), o.shaded, plan) : "";

  Scratch data(out);
  try {
    write_record_file(data.path, recs);
  } catch (const std::exception& e) {
    throw IngestError(out + ": " + e.what());
  }
  std::optional<Scratch> card_file, deck_file;
  if (o.card2_path) {
    card_file.emplace(*o.card2_path);
    write_text(card_file->path, card);
  }
  if (o.deck_path) {
    deck_file.emplace(*o.deck_path);
    write_text(deck_file->path, deck);
  }
  data.commit();
  if (card_file) card_file->commit();
  if (deck_file) deck_file->commit();
  if (!o.card2_path && !o.deck_path) std::fputs(card.c_str(), stdout);
}

void write_section(Section s, const OutputOptions& o, const SectionSource& source,
                   const std::string& out, std::vector<std::string>& notices) {
  s = settle_section(std::move(s), o, source, notices);
  const DeckPlan plan = o.deck_path ? plan_deck({&s}, o.shaded) : DeckPlan{};
  write_settled(s, o, plan, source, out, notices);
  if (o.deck_path) notices.push_back(deck_notice(plan, o.shaded));
}

}  // namespace kestrel::ingest
