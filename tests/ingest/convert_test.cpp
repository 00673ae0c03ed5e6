// What from-grib and from-netcdf do alike, each check one table with the
// cases of both formats: the values of a section as dump gives them back
// (cuts, lines between grid points, means, missing points in each mode),
// card 2 and the record labels, every packing density, and bad input
// refused with its message and status and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "ingest/model_files.h"
#include "ingest/tool_run.h"

namespace {

using namespace kestrel::testing;

// Names join the format's name with the case's index in the whole table, for example the netCDF
// case at index 11 of kCases. The index alone keeps names unique; the prefix only tells the
// format.
template <typename Info>
std::string case_name(const Info& info) {
  return std::string(info.param.format->name) + std::to_string(info.index);
}

// `command` OPTIONS ARGS out.rec, the format's inputs written into the
// working folder first.
ToolRun convert(const Format& format, const std::string& options, const std::string& args) {
  // The inputs are rewritten into the working directory for every run, so each test inside its own
  // TempDir starts from fresh files.
  format.write();
  // The options come before the case's arguments, and the output is always out.rec, the name the
  // refusal test looks for afterwards.
  return run_tool(std::string(format.command) + " " + options + " " + args + " out.rec");
}

// ---- Values -------------------------------------------------------------------------

struct Case {
  const Format* format;
  const char* what;
  // For GRIB this is the file and options; for netCDF the file, the variable and the options.
  std::string args;  // the file, and for netCDF the variable, with the options of the case
  std::size_t records, length;
  // Expected value at zero-based record r and position p within that record.
  std::function<double(std::size_t, std::size_t)> value;  // record, position
  // A substring expected on standard error; the empty default is found in any text, so it checks
  // nothing.
  std::string notice = "";
  // Absolute tolerance per value; the log-pressure and udunits cases widen it to 1e-4.
  double tolerance = 1e-9;
};

// The GRIB grid values read back here contribute i for column i (longitudes 0, 90, 180, 270) and
// 10 j for row j, with row 0 at latitude 30 and row 2 at -30. lon=135 lies halfway between columns
// 1 and 2, giving 1.5. lon=-67.5 is 292.5, a quarter of the way from 270 to 360, which wraps to
// column 0: 3 + 0.25 × (0 − 3) = 2.25. Meridian records follow 10 (2 − r), so they run south to
// north. The zonal mean's 1.5 is the mean of 0 to 3, and kGribLevels[3 - p] runs the levels in
// reverse along a record.
const Case kCases[] = {
    {&kGrib, "a meridian between two, latitudes turned round",
     "--where shortName=t --along lon=135 model.grb", 3, 4,
     [](auto r, auto p) { return kGribLevels[3 - p] + 10.0 * (2 - r) + 1.5; },
     "--along lon=135: interpolated in longitude between the points either side"},
    {&kGrib, "a meridian across the end of the rows, from 270 to 360",
     "--where shortName=t --along lon=-67.5 model.grb", 3, 4,
     [](auto r, auto p) { return kGribLevels[3 - p] + 10.0 * (2 - r) + 2.25; }, "interpolated"},
    {&kGrib, "a meridian of the grid", "--where shortName=t --along lon=-90 model.grb", 3, 4,
     [](auto r, auto p) { return kGribLevels[3 - p] + 10.0 * (2 - r) + 3; }},
    {&kGrib, "a parallel between two", "--where shortName=t --along lat=-15 model.grb", 4, 4,
     [](auto r, auto p) { return kGribLevels[3 - p] + 15.0 + r; },
     "--along lat=-15: interpolated in latitude between the parallels at 0 and -30"},
    {&kGrib, "a parallel beyond the last by less than half a step",
     "--where shortName=t --along lat=40 model.grb", 4, 4,
     [](auto r, auto p) { return kGribLevels[3 - p] + r; }, "taking the parallel at 30"},
    {&kGrib, "the zonal mean", "--where shortName=t,typeOfLevel=isobaricInhPa --mean lon model.grb",
     3, 4, [](auto r, auto p) { return kGribLevels[3 - p] + 10.0 * (2 - r) + 1.5; },
     "lat decreases"},
    {&kGrib, "a grid column", "--where shortName=t --along i=2 model.grb", 3, 4,
     [](auto r, auto p) { return kGribLevels[3 - p] + 10.0 * r + 2; },
     "spacing of level is uneven"},
    {&kGrib, "a grid row", "--where shortName=t --along j=0 model.grb", 4, 4,
     [](auto r, auto p) { return kGribLevels[3 - p] + r; }},
    {&kGrib, "in the order of the step", "--where shortName=z --order step --along j=1 model.grb",
     3, 4, [](auto r, auto p) { return 600.0 * r + 10 + p; }},
    {&kGrib, "bitmap-missing points filled",
     "--where shortName=r --along j=1 --missing fill=-1 model.grb", 4, 2,
     [](auto r, auto p) { return r == 2 && p == 1 ? -1 : 10.0 + r; },
     "1 of 8 values are missing (bitmap-missing points); set to -1"},
    {&kGrib, "bitmap-missing points from the nearest",
     "--where shortName=r --along j=1 --missing nearest model.grb", 4, 2,
     // i=2 at 500 hPa (up) takes the value of i=1, the first of its neighbours walked from
     [](auto r, auto p) { return r == 2 && p == 1 ? 11 : 10.0 + r; },
     "each set to the nearest valid value"},

    {&kNetcdf, "2-D, records along the first dimension", "model.nc W", 4, 5,
     [](auto r, auto p) { return netcdf_value(0, 0, r, p) + 0.25; }},
    {&kNetcdf, "2-D, records along --x", "model.nc W --x lon", 5, 4,
     [](auto r, auto p) { return netcdf_value(0, 0, p, r) + 0.25; }},
    {&kNetcdf, "2-D, values along --y", "model.nc W --y lat", 5, 4,
     [](auto r, auto p) { return netcdf_value(0, 0, p, r) + 0.25; }},
    {&kNetcdf, "3-D cut by index", "model.nc Z --at-index lev=1", 4, 5,
     [](auto r, auto p) { return netcdf_value(0, 1, r, p); }},
    {&kNetcdf, "3-D cut by a whole value, not an index", "model.nc Z --at lev=700", 4, 5,
     [](auto r, auto p) { return netcdf_value(0, 2, r, p); }},
    {&kNetcdf, "3-D cut by the nearest value", "model.nc Z --at lev=760.5", 4, 5,
     [](auto r, auto p) { return netcdf_value(0, 2, r, p); },
     "--at lev=760.5: taking lev=700 (index 2), the nearest"},
    {&kNetcdf, "3-D cut less than half a step past the end", "model.nc Z --at lev=1060", 4, 5,
     [](auto r, auto p) { return netcdf_value(0, 0, r, p); },
     "taking lev=1000 (index 0), the nearest"},
    {&kNetcdf, "3-D zonal mean, pressure up the section unasked", "model.nc Z --mean lon", 4, 3,
     [](auto r, auto p) { return netcdf_value(0, p, r, 2); }},
    {&kNetcdf, "3-D zonal mean, pressure across when asked, turned round",
     "model.nc Z --mean lon --x lev", 3, 4,
     [](auto r, auto p) { return netcdf_value(0, 2 - r, p, 2); }, "lev decreases"},
    {&kNetcdf, "4-D cut twice", "model.nc T --at time=6 --at lon=180", 4, 3,
     [](auto r, auto p) { return netcdf_value(1, p, r, 2); }},
    {&kNetcdf, "4-D cut and averaged", "model.nc T --at-index lev=0 --mean lon --x time", 2, 4,
     [](auto r, auto p) { return netcdf_value(r, 0, p, 2); }},
    {&kNetcdf, "uneven axis regridded linearly", "model.nc D --regrid 4", 4, 5,
     [](auto r, auto p) { return 2.0 * r + p; }, "spacing of depth is uneven"},
    {&kNetcdf, "uneven pressure regridded in log-pressure", "model.nc Q --x plev --regrid 5", 5, 5,
     [](auto r, auto p) {
       // Five records evenly spaced in ln p from 100 to 1000, with record r at ln 100 + (ln 1000 −
       // ln 100) r/4. The expected value is 10 ln p plus the position, so the field is expected to
       // come out linear in log-pressure.
       return 10 * (std::log(100.0) + (std::log(1000.0) - std::log(100.0)) * r / 4.0) + p;
     },
     "in log-pressure", 1e-4},
    {&kNetcdf, "missing values marked with the special value", "model.nc M", 4, 5,
     [](auto r, auto p) {
       // Two of the 4 × 5 points hold the fill value, which gives the "2 of 20" of the notice.
       return (r == 1 && p == 2) || (r == 3 && p == 4) ? kMissing : netcdf_value(0, 0, r, p);
     },
     "2 of 20 values are missing (_FillValue -999); marked with the special value 1.0E38"},
    {&kNetcdf, "values outside valid_range", "model.nc V", 4, 5,
     [](auto r, auto p) {
       // Points (0,0) and (1,2) are expected missing because they fall outside valid_range 0 to
       // 40.
       return (r == 0 && p == 0) || (r == 1 && p == 2) ? kMissing : netcdf_value(0, 0, r, p);
     },
     "2 of 20 values are missing (valid_range 0 to 40)"},
    {&kNetcdf, "values below valid_min", "model.nc L", 4, 5,
     [](auto r, auto p) {
       // With only a lower bound, the value 50 at (1,2) is expected to be kept, while (0,0), below
       // 0, is missing.
       return r == 0 && p == 0 ? kMissing : r == 1 && p == 2 ? 50 : netcdf_value(0, 0, r, p);
     },
     "1 of 20 values are missing (valid_min 0)"},
    {&kNetcdf, "missing_value and NaN", "model.nc N", 4, 5,
     [](auto r, auto p) {
       // One missing_value and one NaN are both counted in the notice's 2 of 20.
       return (r == 0 && p == 3) || (r == 2 && p == 2) ? kMissing : netcdf_value(0, 0, r, p);
     },
     "2 of 20 values are missing (missing_value 77)"},
    // Depths 0, 1, 3 to 0, 1, 2, 3: the missing point at depth 1 makes
    // depths 1 and 2 missing at lon 0 (each needs it), and no other.
    {&kNetcdf, "regridding never interpolates a missing point", "model.nc H --regrid 4", 4, 5,
     [](auto r, auto p) { return p == 0 && (r == 1 || r == 2) ? kMissing : 2.0 * r + p; },
     "1 of 15 values are missing (_FillValue -999)"},
    {&kNetcdf, "the field converted by udunits", "model.nc O --units degC", 3, 5,
     [](auto r, auto p) { return 2.0 * (r == 2 ? 3 : r) + p - 273.15; },
     "O converted from K to degC", 1e-4},
    {&kNetcdf, "missing points stay missing through a conversion", "model.nc M --units degC", 4, 5,
     [](auto r, auto p) {
       // Only valid values are shifted by 273.15. Missing points are expected to stay exactly
       // kMissing, not kMissing − 273.15.
       return (r == 1 && p == 2) || (r == 3 && p == 4) ? kMissing
                                                       : netcdf_value(0, 0, r, p) - 273.15;
     },
     "2 of 20 values are missing", 1e-4},
    {&kNetcdf, "missing values filled", "model.nc M --missing fill=5", 4, 5,
     [](auto r, auto p) {
       // The fill value replaces just the two points that would otherwise be kMissing.
       return (r == 1 && p == 2) || (r == 3 && p == 4) ? 5 : netcdf_value(0, 0, r, p);
     },
     "2 of 20 values are missing (_FillValue -999); set to 5"},
    {&kNetcdf, "missing values from the nearest point", "model.nc M --missing nearest", 4, 5,
     [](auto r, auto p) {
       // Its neighbours at records 0 and 2 are equally near; the expected value is the one at
       // record 0, the lower.
       if (r == 1 && p == 2) return double(netcdf_value(0, 0, 0, 2));  // the point reached first
       // Record 2, one record before, is the nearest valid point at position 4.
       if (r == 3 && p == 4) return double(netcdf_value(0, 0, 2, 4));
       return double(netcdf_value(0, 0, r, p));
     },
     "each set to the nearest valid value"},
};

// One test instance per kCases entry, each writing its format's inputs and converting them.
class Convert : public ::testing::TestWithParam<Case> {};

TEST_P(Convert, DumpGivesTheSourceValues) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.what);
  TempDir dir;
  const ToolRun r = convert(*c.format, c.format->as_held, c.args);
  // Stops here if the tool failed, so out.rec is never read when it may not have been written.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
  // Compares every value of out.rec, as dump reads it back, with c.value, within c.tolerance.
  expect_section("out.rec", c.records, c.length, c.value, c.tolerance);
}

// The same naming lambda is used by every suite below; gtest needs names unique within a suite.
INSTANTIATE_TEST_SUITE_P(Cases, Convert, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return case_name(info); });

// ---- Card 2 -------------------------------------------------------------------------
// The axes of the section on card 2: on standard output, or in the file
// --card2 names (and nothing on standard output). Axes in units read at a
// glance (cm in m, Pa in hPa, heights past 10 km in km) or in the units
// asked for; titles lose their remarks, never their units, and can be given.

struct AxesCase {
  const Format* format;
  std::string args;
  // Compared whole, so with --card2 the expected empty string shows that nothing went to standard
  // output.
  std::string out;        // standard output
  // Checked only when non-empty, that is, only for cases whose args give --card2 c2.
  std::string file = "";  // the card 2 written to c2, where args name it
};

// Each axis takes 40 columns: a 20-column title, then the first and last coordinate, each
// right-aligned in 10 columns. For example, "LATITUDE (DEG N)" plus 4 blanks, then 7 blanks and
// -30, then 8 blanks and 30. Two axes fill an 80-column card. 360 degrees given in rad shows as
// 6.283185.
const AxesCase kAxes[] = {
    {&kGrib, "--where shortName=z --order step --along lon=0 model.grb",
     "FORECAST STEP (H)            0        12LATITUDE (DEG N)           -30        30\n"},
    // Levels go up, the surface at the bottom; the line goes across.
    {&kGrib, "--where shortName=t --along j=0 --card2 c2 model.grb", "",
     "GRID I (INDEX)               0         3PRESSURE (HPA)            1000       200\n"},
    {&kNetcdf, "model.nc Z --mean lon --x lev",
     "PRESSURE (HPA)             700      1000LATITUDE (DEG N)           -30        30\n"},
    {&kNetcdf, "--card2 c2 model.nc Z --at lat=-10", "",
     "LONGITUDE (DEG E)            0       360PRESSURE (HPA)            1000       700\n"},
    {&kNetcdf, "model.nc O --x lon",
     "LONGITUDE (DEG E)            0       360DEPTH (M)                    0      1000\n"},
    {&kNetcdf, "model.nc R --x lon",
     "LONGITUDE (DEG E)            0       360PRESSURE (HPA)            1000       100\n"},
    {&kNetcdf, "model.nc E --x lon",
     "LONGITUDE (DEG E)            0       360HEIGHT (KM)                  0        20\n"},
    {&kNetcdf, "model.nc O --x lon --y-units km",
     "LONGITUDE (DEG E)            0       360DEPTH (KM)                   0         1\n"},
    {&kNetcdf, "model.nc O --x lon --x-units rad --y-title DOWN",
     "LONGITUDE (RAD)              0  6.283185DOWN                         0      1000\n"},
};

class ConvertAxes : public ::testing::TestWithParam<AxesCase> {};

TEST_P(ConvertAxes, CardTwoGivesTheAxes) {
  const AxesCase& c = GetParam();
  TempDir dir;
  const ToolRun r = convert(*c.format, "", c.args);
  ASSERT_EQ(r.status, 0) << r.err;
  // The exact comparison includes the newline that ends the card.
  EXPECT_EQ(r.out, c.out);
  if (!c.file.empty()) {
    EXPECT_EQ(slurp("c2"), c.file);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertAxes, ::testing::ValuesIn(kAxes),
                         [](const auto& info) { return case_name(info); });

// ---- Labels -------------------------------------------------------------------------
// The step from the GRIB keys or a netCDF time axis, or as given; the name,
// level and kind from the file or as given.

struct LabelCase {
  const Format* format;
  std::string args;
  // records is the expected count; record is the zero-based index of the record whose label is
  // checked.
  std::size_t records, record;
  std::string label;  // of that record, as dump shows it
};

// The first field of a label counts records from 1, so index 1 shows as 2.
const LabelCase kLabels[] = {
    {&kGrib, "--where shortName=z --order step --along lon=0 model.grb", 3, 1,
     "     2 GRID          6 z       300      3      1      0      2"},
    {&kNetcdf, "--name TEMP --level 850 model.nc T --at lev=850 --at lon=0 --x time", 2, 0,
     "     1 GRID          0 TEMP    850      4      1      0      2"},
    {&kNetcdf, "--name TEMP --level 850 model.nc T --at lev=850 --at lon=0 --x time", 2, 1,
     "     2 GRID          6 TEMP    850      4      1      0      2"},
    {&kNetcdf, "--step 10 --kind ZONL model.nc Z --at lon=0", 4, 2,
     "     3 ZONL         12 Z         0      3      1      0      2"},
};

class ConvertLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ConvertLabels, LabelsComeFromTheFileOrTheOptions) {
  const LabelCase& c = GetParam();
  TempDir dir;
  const ToolRun r = convert(*c.format, "", c.args);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto recs = dump_records("out.rec");
  // Checked first so that recs[c.record] below is in range.
  ASSERT_EQ(recs.size(), c.records);
  EXPECT_EQ(recs[c.record].label, c.label);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertLabels, ::testing::ValuesIn(kLabels),
                         [](const auto& info) { return case_name(info); });

// ---- Packing densities --------------------------------------------------------------
// Density 0 keeps binary32 and 1 binary64 bit for bit; 2 to 32 keep every
// value within the step of their codes over the record's range.

struct DensityCase {
  const Format* format;
  std::string args;
  std::size_t records, length;
  std::function<double(std::size_t, std::size_t)> value;  // record, position
};

// GRIB values are 600 r + 20 + p, a range of 3 within each record; netCDF uses the W field of the
// value cases.
const DensityCase kDensities[] = {
    {&kGrib, "--no-regrid --where shortName=z --order step --along j=2 model.grb", 3, 4,
     [](auto r, auto p) { return 600.0 * r + 20 + p; }},
    {&kNetcdf, "model.nc W", 4, 5, [](auto r, auto p) { return netcdf_value(0, 0, r, p) + 0.25; }},
};

class ConvertDensities : public ::testing::TestWithParam<DensityCase> {};

TEST_P(ConvertDensities, EveryDensityKeepsTheValues) {
  const DensityCase& c = GetParam();
  TempDir dir;
  // Densities 0 to 32 inclusive; each run overwrites out.rec in the same directory.
  for (int p = 0; p <= 32; ++p) {
    SCOPED_TRACE("density " + std::to_string(p));
    const ToolRun r = convert(*c.format, "--npack " + std::to_string(p), c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto recs = dump_records("out.rec");
    ASSERT_EQ(recs.size(), c.records);
    for (std::size_t i = 0; i < c.records; ++i) {
      ASSERT_EQ(recs[i].values.size(), c.length) << "record " << i;
      // The expected minimum and maximum of the record, from which the packing step is derived.
      double lo = c.value(i, 0), hi = lo;
      for (std::size_t j = 0; j < c.length; ++j)
        lo = std::min(lo, c.value(i, j)), hi = std::max(hi, c.value(i, j));
      // Densities 0 and 1 must match exactly. From 2, codes have min(64/p, 31) bits, and the step
      // is the range over 2^bits − 1. For a GRIB record with range 3: at p = 32, 2 bits give 3/3 =
      // 1; at p = 5, 12 bits give 3/4095; at p = 2, 32 bits are capped to 31.
      const double step = p <= 1 ? 0 : (hi - lo) / (std::ldexp(1.0, std::min(64 / p, 31)) - 1);
      for (std::size_t j = 0; j < c.length; ++j)
        EXPECT_NEAR(recs[i].values[j], c.value(i, j), step) << i << "," << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertDensities, ::testing::ValuesIn(kDensities),
                         [](const auto& info) { return case_name(info); });

// ---- Refusals -----------------------------------------------------------------------

struct Refusal {
  const Format* format;
  std::string args;
  int status;
  // Matched as a substring of standard error; a trailing newline pins the end of the message.
  std::string message;
};

// In this table, status 2 goes with arguments refused as written (not a number, not an index,
// unknown option, wrong form). Status 1 goes with arguments or files that fail against a file's
// contents, such as a grid too small, a missing variable, or values that cannot be packed.
const Refusal kRefusals[] = {
    {&kGrib, "--along j=0 nope.grb", 1, "nope.grb: cannot open: No such file or directory"},
    {&kGrib, "--where shortName=q --along j=0 model.grb", 1,
     "model.grb: no message matches shortName=q (of 10 messages)"},
    {&kGrib, "--along i=3 reduced.grb", 1,
     "reduced.grb: message 1 (t at isobaricInhPa 1000): grid type reduced_gg has no columns"},
    {&kGrib, "--along j=0 spectral.grb", 1, "grid type sh cannot be placed on a section: it holds"},
    {&kGrib, "--along lon=0 rotated.grb", 1,
     "grid type reduced_rotated_gg cannot be placed on a section: its rows do not lie along"},
    {&kGrib, "--where shortName=t --along lat=50 model.grb", 1,
     "--along lat=50 lies outside the grid (its rows run from -30 to 30)"},
    {&kGrib, "--where shortName=t --along i=4 model.grb", 1,
     "model.grb: message 1 (t at isobaricInhPa 850): the grid has 4 columns (i from 0 to 3)"},
    {&kGrib, "--where shortName=t --along j=3 model.grb", 1,
     "model.grb: message 1 (t at isobaricInhPa 850): the grid has 3 rows (j from 0 to 2)"},
    {&kGrib, "--along i=-1 model.grb", 2, "kestrel-rec: --along i=-1: '-1' is not an index from 0"},
    {&kGrib, "--along lon=east model.grb", 2,
     "kestrel-rec: --along lon=east: 'east' is not a number"},
    {&kGrib, "--mean lat model.grb", 2, "kestrel-rec: --mean takes lon for GRIB, not 'lat'"},
    {&kGrib, "--where shortName --along j=0 model.grb", 2,
     "kestrel-rec: --where takes KEY=VALUE,..., not 'shortName'"},
    {&kGrib, "--order time --along j=0 model.grb", 2,
     "kestrel-rec: --order takes level or step, not 'time'"},
    {&kGrib, "--bogus --along j=0 model.grb", 2, "kestrel-rec: unknown option --bogus\n"},
    {&kGrib, "--where level=500 --along j=0 model.grb", 1,
     "model.grb: two messages matching level=500 have level=500; narrow the selection"},
    {&kGrib, "--where shortName=u --along j=0 model.grb", 1,
     "only one message matches shortName=u"},
    {&kGrib, "--npack 2 --where shortName=r --along j=1 model.grb", 1,
     "the special value 1.0E38 of missing points cannot be packed beside other values"},
    {&kGrib, "--where shortName=t model.grb", 2, "needs FILE and OUT and one of --along or --mean"},
    {&kGrib, "--along k=3 model.grb", 2, "--along takes lon=X, lat=Y, i=N or j=N"},

    {&kNetcdf, "nope.nc W", 1, "nope.nc: cannot open: No such file or directory"},
    {&kNetcdf, "model.nc NOPE", 1, "model.nc: no variable NOPE (the file holds time, lev, lat"},
    {&kNetcdf, "model.nc S", 1, "model.nc: S: dimension one has length 1 and cannot be an axis"},
    {&kNetcdf, "model.nc P", 1, "model.nc: P: has 1 dimension (lat); a section needs 2"},
    {&kNetcdf, "model.nc T", 1,
     "model.nc: T: 4 dimensions are left (time, lev, lat, lon); a section needs 2"},
    {&kNetcdf, "model.nc Z --at-index lev=3", 1,
     "model.nc: Z: --at-index lev=3: the index lies outside 0 to 2"},
    {&kNetcdf, "model.nc Z --at-index lev=1.5", 2,
     "--at-index lev=1.5: the index is not a whole number"},
    {&kNetcdf, "model.nc Z --at lev=2", 1,
     "model.nc: Z: --at lev=2: outside the coordinates of lev, 700 to 1000"},
    {&kNetcdf, "model.nc Z --at lev=1080", 1,
     "model.nc: Z: --at lev=1080: outside the coordinates of lev, 700 to 1000"},
    {&kNetcdf, "model.nc Z --at height=1", 1, "model.nc: Z: --at height: no such dimension"},
    {&kNetcdf, "model.nc Z --at lon=1 --x time", 1,
     "model.nc: Z: --x time: not one of the two dimensions"},
    {&kNetcdf, "--npack 2 model.nc M", 1,
     "model.nc: M: record 2: the special value 1.0E38 of missing points cannot be packed beside "
     "other values at density 2; leave out --npack, or give 0 or 1"},
    // A value of 1.0E38 in the file is the special value already.
    {&kNetcdf, "--npack 2 model.nc B", 1,
     "model.nc: B: record 2: the special value 1.0E38 of missing points cannot be packed"},
    {&kNetcdf, "--missing later model.nc M", 2, "--missing takes special, fill=VALUE or nearest"},
    {&kNetcdf, "model.nc W --regrid 1", 2, "--regrid '1' is not a whole number from 2"},
    {&kNetcdf, "model.nc O --units m", 1, "--units m: O is in 'K', which does not convert to m"},
    {&kNetcdf, "model.nc O --x lon --y-units hPa", 1,
     "--y-units hPa: zc is in 'centimeters', which does not convert to hPa"},
    {&kNetcdf, "model.nc Z --at lev", 2, "kestrel-rec: --at takes DIM=VALUE, not 'lev'"},
    {&kNetcdf, "model.nc Z --at lev=high", 2,
     "kestrel-rec: --at lev=high: the value is not a number"},
    {&kNetcdf, "model.nc O --x-title \"IT'S\"", 2,
     "kestrel-rec: --x-title 'IT'S': only printable ASCII without apostrophes"},
    {&kNetcdf, "model.nc", 2, "kestrel-rec: from-netcdf needs FILE, VAR and OUT\n"},
    {&kNetcdf, "model.nc O --x-title ABCDEFGHIJKLMNOPQRSTU", 2,
     "--x-title 'ABCDEFGHIJKLMNOPQRSTU' has 21 characters; it has 20 columns"},
};

class ConvertRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ConvertRefusal, NamesWhatIsWrongAndWritesNothing) {
  const Refusal& c = GetParam();
  TempDir dir;
  const ToolRun r = convert(*c.format, "", c.args);
  // The status comes from the case, not fixed, because refusals of arguments and of files exit
  // differently.
  EXPECT_EQ(r.status, c.status);
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  // rfind with position 0 checks whether a name begins with "out.rec". Neither out.rec nor any
  // file named from it may be left behind.
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().rfind("out.rec", 0), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return case_name(info); });

}  // namespace
