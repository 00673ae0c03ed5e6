// from-netcdf on a small model file written with the netCDF library: the
// cuts and means of 2-D to 4-D variables, axes turned round and regridded,
// missing values in each mode, every packing density, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "ingest/netcdf_fixture.h"
#include "ingest/tool_run.h"

namespace {

using namespace kestrel::testing;

constexpr float kFill = -999.f;

// T(time, lev, lat, lon) = 1000 t + 100 l + 10 y + x over the indices.
float model(std::size_t t, std::size_t l, std::size_t y, std::size_t x) {
  return static_cast<float>(1000 * t + 100 * l + 10 * y + x);
}

std::vector<float> grid(std::size_t nt, std::size_t nl, std::size_t ny, std::size_t nx) {
  std::vector<float> v;
  for (std::size_t t = 0; t < nt; ++t)
    for (std::size_t l = 0; l < nl; ++l)
      for (std::size_t y = 0; y < ny; ++y)
        for (std::size_t x = 0; x < nx; ++x) v.push_back(model(t, l, y, x));
  return v;
}

void write_model(const std::string& path) {
  std::vector<float> w = grid(1, 1, 4, 5);
  for (float& v : w) v += 0.25f;
  std::vector<float> m = grid(1, 1, 4, 5);
  m[1 * 5 + 2] = kFill;
  m[3 * 5 + 4] = kFill;
  std::vector<float> ranged = grid(1, 1, 4, 5);  // valid_range 0 to 40
  ranged[0] = -5, ranged[7] = 50;
  std::vector<float> marked = grid(1, 1, 4, 5);  // missing_value 77, and a NaN
  marked[3] = 77, marked[12] = NAN;
  std::vector<float> holed;  // H(depth, lon) = 2 depth + lon, missing at depth 1, lon 0
  for (double depth : {0.0, 1.0, 3.0})
    for (int x = 0; x < 5; ++x)
      holed.push_back(depth == 1 && x == 0 ? kFill : float(2 * depth + x));
  std::vector<float> big = grid(1, 1, 4, 5);
  big[1 * 5 + 2] = 1e38f;
  std::vector<float> d;  // D(depth, lon) = 2 depth + lon index
  for (double depth : {0.0, 1.0, 3.0})
    for (int x = 0; x < 5; ++x) d.push_back(static_cast<float>(2 * depth + x));
  std::vector<float> q;  // Q(plev, lon) = 10 ln(plev) + lon index
  for (double p : {100.0, 500.0, 1000.0})
    for (int x = 0; x < 5; ++x) q.push_back(static_cast<float>(10 * std::log(p) + x));
  write_netcdf(
      path,
      {{"time", {0, 6}, "time", "hours since 2000-01-01 00:00"},
       {"lev", {1000, 850, 700}, "Pressure", "hPa"},
       {"lat", {-30, -10, 10, 30}, "latitude", "degrees_north"},
       {"lon", {0, 90, 180, 270, 360}, "longitude", "degrees_east"},
       {"one", {5}, "single", ""},
       {"depth", {0, 1, 3}, "depth", "m"},
       {"plev", {100, 500, 1000}, "pressure", "hPa"},
       {"zc", {0, 50000, 100000}, "Depth (T grid)", "centimeters"},
       {"pa", {10000, 55000, 100000}, "pressure", "Pa"},
       {"hm", {0, 10000, 20000}, "height", "m"}},
      {{"T", {"time", "lev", "lat", "lon"}, grid(2, 3, 4, 5), std::nullopt, "Temperature", "K"},
       {"Z", {"lev", "lat", "lon"}, grid(1, 3, 4, 5), std::nullopt, "", ""},
       {"W", {"lat", "lon"}, w, std::nullopt, "", ""},
       {"S", {"one", "lat"}, grid(1, 1, 1, 4), std::nullopt, "", ""},
       {"P", {"lat"}, grid(1, 1, 1, 4), std::nullopt, "", ""},
       {"M", {"lat", "lon"}, m, kFill, "", "K"},
       {"B", {"lat", "lon"}, big, std::nullopt, "", ""},
       {"D", {"depth", "lon"}, d, std::nullopt, "", ""},
       {"Q", {"plev", "lon"}, q, std::nullopt, "", ""},
       {"V", {"lat", "lon"}, ranged, std::nullopt, "", "", {{"valid_range", {0, 40}}}},
       {"L", {"lat", "lon"}, ranged, std::nullopt, "", "", {{"valid_min", {0}}}},
       {"N", {"lat", "lon"}, marked, std::nullopt, "", "", {{"missing_value", {77}}}},
       {"H", {"depth", "lon"}, holed, kFill, "", ""},
       {"O", {"zc", "lon"}, d, std::nullopt, "", "K"},
       {"R", {"pa", "lon"}, d, std::nullopt, "", "K"},
       {"E", {"hm", "lon"}, d, std::nullopt, "", "K"}});
}

// What the dump of a missing point shows: the special value in binary32.
constexpr double kMissing = 9.99999968e+37;

struct Case {
  const char* what;
  std::string args;  // after FILE; VAR comes first
  std::size_t records, length;
  std::function<double(std::size_t, std::size_t)> value;  // record, position
  std::string notice = "";
  double tolerance = 0;
};

const Case kCases[] = {
    {"2-D, records along the first dimension", "W", 4, 5,
     [](auto r, auto p) { return model(0, 0, r, p) + 0.25; }},
    {"2-D, records along --x", "W --x lon", 5, 4,
     [](auto r, auto p) { return model(0, 0, p, r) + 0.25; }},
    {"2-D, values along --y", "W --y lat", 5, 4,
     [](auto r, auto p) { return model(0, 0, p, r) + 0.25; }},
    {"3-D cut by index", "Z --at-index lev=1", 4, 5,
     [](auto r, auto p) { return model(0, 1, r, p); }},
    {"3-D cut by a whole value, not an index", "Z --at lev=700", 4, 5,
     [](auto r, auto p) { return model(0, 2, r, p); }},
    {"3-D cut by the nearest value", "Z --at lev=760.5", 4, 5,
     [](auto r, auto p) { return model(0, 2, r, p); },
     "--at lev=760.5: taking lev=700 (index 2), the nearest"},
    {"3-D cut less than half a step past the end", "Z --at lev=1060", 4, 5,
     [](auto r, auto p) { return model(0, 0, r, p); }, "taking lev=1000 (index 0), the nearest"},
    {"3-D zonal mean, pressure up the section unasked", "Z --mean lon", 4, 3,
     [](auto r, auto p) { return model(0, p, r, 2); }},
    {"3-D zonal mean, pressure across when asked, turned round", "Z --mean lon --x lev", 3, 4,
     [](auto r, auto p) { return model(0, 2 - r, p, 2); }, "lev decreases"},
    {"4-D cut twice", "T --at time=6 --at lon=180", 4, 3,
     [](auto r, auto p) { return model(1, p, r, 2); }},
    {"4-D cut and averaged", "T --at-index lev=0 --mean lon --x time", 2, 4,
     [](auto r, auto p) { return model(r, 0, p, 2); }},
    {"uneven axis regridded linearly", "D --regrid 4", 4, 5,
     [](auto r, auto p) { return 2.0 * r + p; }, "spacing of depth is uneven"},
    {"uneven pressure regridded in log-pressure", "Q --x plev --regrid 5", 5, 5,
     [](auto r, auto p) {
       return 10 * (std::log(100.0) + (std::log(1000.0) - std::log(100.0)) * r / 4.0) + p;
     },
     "in log-pressure", 1e-4},
    {"missing values marked with the special value", "M", 4, 5,
     [](auto r, auto p) {
       return (r == 1 && p == 2) || (r == 3 && p == 4) ? kMissing : model(0, 0, r, p);
     },
     "2 of 20 values are missing (_FillValue -999); marked with the special value 1.0E38"},
    {"values outside valid_range", "V", 4, 5,
     [](auto r, auto p) {
       return (r == 0 && p == 0) || (r == 1 && p == 2) ? kMissing : model(0, 0, r, p);
     },
     "2 of 20 values are missing (valid_range 0 to 40)"},
    {"values below valid_min", "L", 4, 5,
     [](auto r, auto p) {
       return r == 0 && p == 0 ? kMissing : r == 1 && p == 2 ? 50 : model(0, 0, r, p);
     },
     "1 of 20 values are missing (valid_min 0)"},
    {"missing_value and NaN", "N", 4, 5,
     [](auto r, auto p) {
       return (r == 0 && p == 3) || (r == 2 && p == 2) ? kMissing : model(0, 0, r, p);
     },
     "2 of 20 values are missing (missing_value 77)"},
    // Depths 0, 1, 3 to 0, 1, 2, 3: the missing point at depth 1 makes
    // depths 1 and 2 missing at lon 0 (each needs it), and no other.
    {"regridding never interpolates a missing point", "H --regrid 4", 4, 5,
     [](auto r, auto p) { return p == 0 && (r == 1 || r == 2) ? kMissing : 2.0 * r + p; },
     "1 of 15 values are missing (_FillValue -999)"},
    {"the field converted by udunits", "O --units degC", 3, 5,
     [](auto r, auto p) { return 2.0 * (r == 2 ? 3 : r) + p - 273.15; },
     "O converted from K to degC", 1e-4},
    {"missing points stay missing through a conversion", "M --units degC", 4, 5,
     [](auto r, auto p) {
       return (r == 1 && p == 2) || (r == 3 && p == 4) ? kMissing : model(0, 0, r, p) - 273.15;
     },
     "2 of 20 values are missing", 1e-4},
    {"missing values filled", "M --missing fill=5", 4, 5,
     [](auto r, auto p) {
       return (r == 1 && p == 2) || (r == 3 && p == 4) ? 5 : model(0, 0, r, p);
     },
     "2 of 20 values are missing (_FillValue -999); set to 5"},
    {"missing values from the nearest point", "M --missing nearest", 4, 5,
     [](auto r, auto p) {
       if (r == 1 && p == 2) return double(model(0, 0, 0, 2));  // the point reached first
       if (r == 3 && p == 4) return double(model(0, 0, 2, 4));
       return double(model(0, 0, r, p));
     },
     "each set to the nearest valid value"},
};

class NetcdfConvert : public ::testing::TestWithParam<Case> {};

TEST_P(NetcdfConvert, DumpGivesTheSourceValues) {
  const Case& c = GetParam();
  TempDir dir;
  write_model("model.nc");
  const ToolRun r = run_tool("from-netcdf --npack 1 model.nc " + c.args + " out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
  expect_section("out.rec", c.records, c.length, c.value, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetcdfConvert, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(NetcdfConvertCard2, AxesComeAlongOnCardTwo) {
  TempDir dir;
  write_model("model.nc");
  ToolRun r = run_tool("from-netcdf model.nc Z --mean lon --x lev out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "PRESSURE (HPA)      " "       700" "      1000"
            "LATITUDE (DEG N)    " "       -30" "        30" "\n");
  r = run_tool("from-netcdf --card2 card2.txt model.nc Z --at lat=-10 out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(slurp("card2.txt"),
            "LONGITUDE (DEG E)   "
            "         0"
            "       360"
            "PRESSURE (HPA)      "
            "      1000"
            "       700"
            "\n");
}

// Pressure up the section keeps the surface at the bottom: the values of
// each record run from the greatest pressure up, and card 2 runs the axis
// from it. Levels even in log-pressure ask for a logarithmic axis.
TEST(NetcdfConvertCard2, PressureUpKeepsTheSurfaceAtTheBottom) {
  TempDir dir;
  write_model("model.nc");
  ToolRun r = run_tool("from-netcdf --npack 1 model.nc Z --mean lon --y lev out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "LATITUDE (DEG N)    " "       -30" "        30"
            "PRESSURE (HPA)      " "      1000" "       700" "\n");
  EXPECT_EQ(r.err, "");  // the file's order is kept: nothing to say
  expect_section("out.rec", 4, 3, [](auto rec, auto p) { return model(0, p, rec, 2); }, 0);

  r = run_tool("from-netcdf --npack 1 --regrid 5 model.nc Q --y plev out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(40), "PRESSURE (HPA)      " "      1000" "       100" "\n");
  EXPECT_NE(r.err.find("write LOG Y in columns 62-75 of card 1"), std::string::npos) << r.err;
  // Row k at 1000 * 10^(-k/4): Q is 10 ln(p) + lon index.
  expect_section("out.rec", 5, 5,
                 [](auto rec, auto p) { return 10 * (std::log(1000.0) - std::log(10.0) * p / 4.0) + rec; },
                 1e-4);
}

// Uneven levels are never drawn evenly unasked: by default they are
// regridded to as many even values as keep the finest step of the file;
// --no-regrid keeps them with a warning that says what the plot does.
TEST(NetcdfConvertCard2, UnevenAxesAreRegriddedUnlessToldNot) {
  TempDir dir;
  write_model("model.nc");
  struct Case {
    const char* args;
    std::size_t records;
    const char* notice;
  };
  const Case cases[] = {
      {"D", 4,
       "kestrel-rec: the spacing of depth is uneven: regridded to 4 even values from 0 to "
       "3, keeping the finest step"},
      // ln 1000 - ln 100 in steps of at most ln 2: 4 steps.
      {"Q", 5,
       "kestrel-rec: the spacing of plev is uneven: regridded to 5 even values from 100 "
       "to 1000 in log-pressure, keeping the finest step"},
      {"D --no-regrid", 3,
       "kestrel-rec: warning: the spacing of depth is uneven: between 0 and 1 "
       "it departs by 0.5 m from the even step of 1.5 m; kept uneven "
       "(--no-regrid), the plot places them evenly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun r = run_tool(std::string("from-netcdf model.nc ") + c.args + " out.rec");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
    EXPECT_EQ(dump_records("out.rec").size(), c.records);
  }
}

// Axes in units read at a glance (cm in m, Pa in hPa, heights past 10 km
// in km), or in the units
// asked for; titles lose their remarks, never their units, and can be given.
TEST(NetcdfConvertCard2, AxesInReadableOrAskedUnits) {
  TempDir dir;
  write_model("model.nc");
  struct Case {
    std::string args;
    std::string card2;
  };
  const Case cases[] = {
      {"O --x lon",
       "LONGITUDE (DEG E)            0       360DEPTH (M)                    0      1000"},
      {"R --x lon",
       "LONGITUDE (DEG E)            0       360PRESSURE (HPA)            1000       100"},
      {"E --x lon",
       "LONGITUDE (DEG E)            0       360HEIGHT (KM)                  0        20"},
      {"O --x lon --y-units km",
       "LONGITUDE (DEG E)            0       360DEPTH (KM)                   0         1"},
      {"O --x lon --x-units rad --y-title DOWN",
       "LONGITUDE (RAD)              0  6.283185DOWN                         0      1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun r = run_tool("from-netcdf model.nc " + c.args + " out.rec");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.card2 + "\n");
  }
}

TEST(NetcdfConvertLabels, StepComesFromATimeAxis) {
  TempDir dir;
  write_model("model.nc");
  ToolRun r = run_tool(
      "from-netcdf --name TEMP --level 850 model.nc T --at lev=850 --at lon=0 --x time out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  auto recs = dump_records("out.rec");
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].label, "     1 GRID          0 TEMP    850      4      1      0      2");
  EXPECT_EQ(recs[1].label, "     2 GRID          6 TEMP    850      4      1      0      2");
  r = run_tool("from-netcdf --step 10 --kind ZONL model.nc Z --at lon=0 out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  recs = dump_records("out.rec");
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[2].label, "     3 ZONL         12 Z         0      3      1      0      2");
}

// Density 0 keeps binary32 and 1 binary64 bit for bit; 2 to 32 keep every
// value within the step of their codes.
TEST(NetcdfConvertDensities, EveryDensityKeepsTheValues) {
  TempDir dir;
  write_model("model.nc");
  for (int p = 0; p <= 32; ++p) {
    SCOPED_TRACE("density " + std::to_string(p));
    const ToolRun r = run_tool("from-netcdf --npack " + std::to_string(p) + " model.nc W out.rec");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto recs = dump_records("out.rec");
    ASSERT_EQ(recs.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      const double lo = model(0, 0, i, 0) + 0.25, hi = model(0, 0, i, 4) + 0.25;
      const double step = p <= 1 ? 0 : (hi - lo) / (std::ldexp(1.0, std::min(64 / p, 31)) - 1);
      for (std::size_t j = 0; j < 5; ++j)
        EXPECT_NEAR(recs[i].values[j], model(0, 0, i, j) + 0.25, step) << i << "," << j;
    }
  }
}

struct Refusal {
  std::string args;
  int status;
  std::string message;
};

const Refusal kRefusals[] = {
    {"nope.nc W", 1, "nope.nc: cannot open: No such file or directory"},
    {"model.nc NOPE", 1, "model.nc: no variable NOPE (the file holds time, lev, lat"},
    {"model.nc S", 1, "model.nc: S: dimension one has length 1 and cannot be an axis"},
    {"model.nc P", 1, "model.nc: P: has 1 dimension (lat); a section needs 2"},
    {"model.nc T", 1,
     "model.nc: T: 4 dimensions are left (time, lev, lat, lon); a section needs 2"},
    {"model.nc Z --at-index lev=3", 1,
     "model.nc: Z: --at-index lev=3: the index lies outside 0 to 2"},
    {"model.nc Z --at-index lev=1.5", 2, "--at-index lev=1.5: the index is not a whole number"},
    {"model.nc Z --at lev=2", 1,
     "model.nc: Z: --at lev=2: outside the coordinates of lev, 700 to 1000"},
    {"model.nc Z --at lev=1080", 1,
     "model.nc: Z: --at lev=1080: outside the coordinates of lev, 700 to 1000"},
    {"model.nc Z --at height=1", 1, "model.nc: Z: --at height: no such dimension"},
    {"model.nc Z --at lon=1 --x time", 1, "model.nc: Z: --x time: not one of the two dimensions"},
    {"--npack 2 model.nc M", 1,
     "model.nc: M: record 2: the special value 1.0E38 of missing points cannot be packed beside "
     "other values at density 2; leave out --npack, or give 0 or 1"},
    // A value of 1.0E38 in the file is the special value already.
    {"--npack 2 model.nc B", 1,
     "model.nc: B: record 2: the special value 1.0E38 of missing points cannot be packed"},
    {"--missing later model.nc M", 2, "--missing takes special, fill=VALUE or nearest"},
    {"model.nc W --regrid 1", 2, "--regrid '1' is not a whole number from 2"},
    {"model.nc O --units m", 1, "--units m: O is in 'K', which does not convert to m"},
    {"model.nc O --x lon --y-units hPa", 1,
     "--y-units hPa: zc is in 'centimeters', which does not convert to hPa"},
    {"model.nc O --x-title ABCDEFGHIJKLMNOPQRSTU", 2,
     "--x-title 'ABCDEFGHIJKLMNOPQRSTU' has 21 characters; it has 20 columns"},
};

class NetcdfRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(NetcdfRefusal, NamesWhatIsWrongAndWritesNothing) {
  const Refusal& c = GetParam();
  TempDir dir;
  write_model("model.nc");
  const ToolRun r = run_tool("from-netcdf " + c.args + " out.rec");
  EXPECT_EQ(r.status, c.status);
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists("out.rec"));
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().rfind("out.rec", 0), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, NetcdfRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// With missing points and no --npack, every record is written unpacked,
// which the reader gives back as the special value exactly; the deck's
// levels come from the valid points alone, at SCALE 1 (SCALE 0 would count
// the special value as data).
TEST(NetcdfConvertMissing, TheSpecialValueComesBackExactlyAndStaysOutOfTheLevels) {
  TempDir dir;
  write_model("model.nc");
  const ToolRun r = run_tool("from-netcdf --deck deck.cards model.nc M out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("records written unpacked (density 1), which carries the special "
                       "value 1.0E38 exactly"),
            std::string::npos)
      << r.err;
  const auto recs = dump_records("out.rec");
  ASSERT_EQ(recs.size(), 4u);
  for (const auto& rec : recs) EXPECT_EQ(rec.label.substr(rec.label.size() - 2), " 1") << rec.label;
  EXPECT_EQ(static_cast<float>(recs[1].values[2]), 1e38f);
  EXPECT_EQ(static_cast<float>(recs[1].values[1]), 11.f);
  const std::string card1 = slurp("deck.cards").substr(0, 50);
  EXPECT_EQ(std::stod(card1.substr(10, 10)), 1.0) << card1;
  EXPECT_GE(std::stod(card1.substr(20, 10)), 0.0) << card1;
  EXPECT_LE(std::stod(card1.substr(30, 10)), 33.0) << card1;
}

TEST(NetcdfRefusal, ValuesPastThePackingRangeAreKeptAtDensityOne) {
  TempDir dir;
  write_model("model.nc");
  const ToolRun r = run_tool("from-netcdf --npack 1 model.nc B out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(static_cast<float>(dump_records("out.rec")[1].values[2]), 1e38f);
}

}  // namespace

namespace {

// Hybrid levels at 100, 400, 700 and 1000 hPa where the surface is at
// 1000 hPa, over three columns whose surface pressures are 1000, 900 and
// 800 hPa. T is 10 ln(p/hPa) at each model level's own pressure, so that
// interpolation linear in log-pressure gives it back exactly at any level.
std::string hybrid_cdl(bool with_terms) {
  const double a[] = {0.1, 0.2, 0.1, 0}, b[] = {0, 0.2, 0.6, 1}, ps[] = {100000, 90000, 80000};
  std::string t;
  for (int k = 0; k < 4; ++k)
    for (double s : ps)
      t +=
          (t.empty() ? "" : ", ") + std::to_string(10 * std::log((a[k] * 100000 + b[k] * s) / 100));
  return std::string("netcdf hybrid {\ndimensions: lev = 4 ; lat = 3 ;\nvariables:\n") +
         "  double lev(lev) ; lev:long_name = \"hybrid level at midpoints (1000*(A+B))\" ;\n"
         "  lev:positive = \"down\" ;\n" +
         (with_terms ? "  lev:standard_name = \"atmosphere_hybrid_sigma_pressure_coordinate\" ;\n"
                       "  lev:formula_terms = \"a: ca b: cb p0: P0 ps: PS\" ;\n"
                       "  double ca(lev) ; double cb(lev) ; double P0 ; P0:units = \"Pa\" ;\n"
                       "  double PS(lat) ; PS:units = \"Pa\" ;\n"
                     : "") +
         "  double lat(lat) ; lat:units = \"degrees_north\" ;\n"
         "  double T(lev, lat) ; T:units = \"K\" ;\ndata:\n lev = 100, 400, 700, 1000 ;\n" +
         (with_terms ? " ca = 0.1, 0.2, 0.1, 0 ; cb = 0, 0.2, 0.6, 1 ; P0 = 100000 ;\n"
                       " PS = 100000, 90000, 80000 ;\n"
                     : "") +
         " lat = -30, 0, 30 ;\n T = " + t + " ;\n}\n";
}

// With their terms, hybrid levels stand at the pressures they stand for:
// 8 levels even in log-pressure (the finest model step, 700 to 1000 hPa,
// kept), each column missing below its lowest model level.
TEST(NetcdfConvertHybrid, LevelsArePutOnPressure) {
  TempDir dir;
  spit("hybrid.cdl", hybrid_cdl(true));
  ASSERT_EQ(std::system("ncgen -o hybrid.nc hybrid.cdl"), 0);
  const ToolRun r = run_tool("from-netcdf --deck deck.cards hybrid.nc T out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("lev holds hybrid levels (ca, cb, PS): put on 8 pressure levels even in "
                       "log-pressure from 100 to 1000 hPa"),
            std::string::npos)
      << r.err;
  const std::string deck = slurp("deck.cards");
  EXPECT_EQ(deck.substr(61, 5), "LOG Y");
  EXPECT_EQ(deck.substr(deck.find('\n') + 1, 80),
            "LAT (DEG N)                -30        30PRESSURE (HPA)            1000       100");
  const double surface[] = {1000, 900, 800};
  expect_section(
      "out.rec", 3, 8,
      [&](std::size_t rec, std::size_t m) {
        const double p = 1000 * std::pow(10.0, -static_cast<double>(m) / 7);
        return p > surface[rec] + 1e-6 ? kMissing : 10 * std::log(p);
      },
      1e-4);
}

TEST(NetcdfConvertHybrid, WithoutTermsLevelsStayWithTheModelTopUp) {
  TempDir dir;
  spit("hybrid.cdl", hybrid_cdl(false));
  ASSERT_EQ(std::system("ncgen -o hybrid.nc hybrid.cdl"), 0);
  const ToolRun r = run_tool("from-netcdf hybrid.nc T out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: lev holds model levels, but the file holds no coefficients and "
                       "surface pressure for them: drawn as levels, the model top up"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out.substr(40), "HYBRID LEVEL              1000       100\n");
}

}  // namespace

namespace {

// A CF time axis in a unit that reads, by its calendar, and its origin in
// the title: three years or more in years, three months or more of a file
// in months in months, any other as the file has it.
TEST(NetcdfConvertTime, TimeAxesAreDecodedByTheirCalendar) {
  struct Case {
    const char* units;
    const char* calendar;
    const char* times;
    std::string card2_x;  // the first 40 columns of card 2
    std::string origin;   // in card 3
  };
  const Case cases[] = {
      {"months since 1958-1-1", "standard", "0, 12, 24, 36",
       "TIME (YEARS)                 0         3", "TIME FROM 1958-01-01"},
      {"days since 2000-01-01 06:00:00", "360_day", "0, 360, 720, 1080",
       "TIME (YEARS)                 0         3", "TIME FROM 2000-01-01 06:00"},
      {"days since 2000-01-01", "noleap", "0, 365, 730, 1095",
       "TIME (YEARS)                 0         3", "TIME FROM 2000-01-01"},
      {"days since 2000-01-01", "gregorian", "0, 365, 730, 1095",
       "TIME (D)                     0      1095", "TIME FROM 2000-01-01"},
      {"months since 1990-01-01", "proleptic_gregorian", "0, 1, 2, 3",
       "TIME (MONTHS)                0         3", "TIME FROM 1990-01-01"},
      {"hours since 2000-01-01 00:00:00", "standard", "0, 6, 12, 18",
       "TIME (H)                     0        18", "TIME FROM 2000-01-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.units) + " " + c.calendar);
    TempDir dir;
    spit("time.cdl", std::string("netcdf time {\ndimensions: time = 4 ; lat = 2 ;\nvariables:\n") +
                         "  double time(time) ; time:units = \"" + c.units +
                         "\" ; time:calendar = \"" + c.calendar + "\" ;\n"
                         "  double lat(lat) ; lat:units = \"degrees_north\" ;\n"
                         "  float T(time, lat) ;\ndata:\n time = " + c.times +
                         " ;\n lat = 0, 10 ;\n T = 1, 2, 3, 4, 5, 6, 7, 8 ;\n}\n");
    ASSERT_EQ(std::system("ncgen -o time.nc time.cdl"), 0);
    const ToolRun r = run_tool("from-netcdf --deck deck.cards time.nc T out.rec");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string deck = slurp("deck.cards");
    const std::size_t card2 = deck.find('\n') + 1, card3 = deck.find('\n', card2) + 1;
    EXPECT_EQ(deck.substr(card2, 40), c.card2_x);
    EXPECT_NE(deck.substr(card3, deck.find('\n', card3) - card3).find(c.origin), std::string::npos)
        << deck;
  }
  TempDir dir;
  spit("time.cdl", "netcdf time {\ndimensions: time = 2 ; lat = 2 ;\nvariables:\n"
                   "  double time(time) ; time:units = \"days since 2000-01-01\" ;"
                   " time:calendar = \"lunar\" ;\n  float T(time, lat) ;\n"
                   "data:\n time = 0, 1 ;\n T = 1, 2, 3, 4 ;\n}\n");
  ASSERT_EQ(std::system("ncgen -o time.nc time.cdl"), 0);
  const ToolRun r = run_tool("from-netcdf time.nc T out.rec");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("time: the calendar 'lunar' is not one of standard"), std::string::npos)
      << r.err;
}

}  // namespace
