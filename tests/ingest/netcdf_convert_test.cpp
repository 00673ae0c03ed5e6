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
  std::vector<float> big = grid(1, 1, 4, 5);
  big[1 * 5 + 2] = 1e38f;
  std::vector<float> d;  // D(depth, lon) = 2 depth + lon index
  for (double depth : {0.0, 1.0, 3.0})
    for (int x = 0; x < 5; ++x) d.push_back(static_cast<float>(2 * depth + x));
  std::vector<float> q;  // Q(plev, lon) = 10 ln(plev) + lon index
  for (double p : {100.0, 500.0, 1000.0})
    for (int x = 0; x < 5; ++x) q.push_back(static_cast<float>(10 * std::log(p) + x));
  write_netcdf(path,
               {{"time", {0, 6}, "time", "hours since 2000-01-01 00:00"},
                {"lev", {1000, 850, 700}, "Pressure", "hPa"},
                {"lat", {-30, -10, 10, 30}, "latitude", "degrees_north"},
                {"lon", {0, 90, 180, 270, 360}, "longitude", "degrees_east"},
                {"one", {5}, "single", ""},
                {"depth", {0, 1, 3}, "depth", "m"},
                {"plev", {100, 500, 1000}, "pressure", "hPa"}},
               {{"T", {"time", "lev", "lat", "lon"}, grid(2, 3, 4, 5), std::nullopt, "Temperature", "K"},
                {"Z", {"lev", "lat", "lon"}, grid(1, 3, 4, 5), std::nullopt, "", ""},
                {"W", {"lat", "lon"}, w, std::nullopt, "", ""},
                {"S", {"one", "lat"}, grid(1, 1, 1, 4), std::nullopt, "", ""},
                {"P", {"lat"}, grid(1, 1, 1, 4), std::nullopt, "", ""},
                {"M", {"lat", "lon"}, m, kFill, "", ""},
                {"B", {"lat", "lon"}, big, std::nullopt, "", ""},
                {"D", {"depth", "lon"}, d, std::nullopt, "", ""},
                {"Q", {"plev", "lon"}, q, std::nullopt, "", ""}});
}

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
    {"3-D cut by index", "Z --at lev=1", 4, 5,
     [](auto r, auto p) { return model(0, 1, r, p); }},
    {"3-D cut by value", "Z --at lev=700.0", 4, 5,
     [](auto r, auto p) { return model(0, 2, r, p); }, "taking lev=700 (index 2)"},
    {"3-D cut by the nearest value", "Z --at lev=760.5", 4, 5,
     [](auto r, auto p) { return model(0, 2, r, p); }, "taking lev=700 (index 2)"},
    {"3-D zonal mean, pressure turned round", "Z --mean lon", 3, 4,
     [](auto r, auto p) { return model(0, 2 - r, p, 2); }, "lev decreases"},
    {"4-D cut twice", "T --at time=1 --at lon=2", 3, 4,
     [](auto r, auto p) { return model(1, 2 - r, p, 2); }, "records are turned round"},
    {"4-D cut and averaged", "T --at lev=0 --mean lon --x time", 2, 4,
     [](auto r, auto p) { return model(r, 0, p, 2); }},
    {"uneven axis regridded linearly", "D --regrid 4", 4, 5,
     [](auto r, auto p) { return 2.0 * r + p; }, "spacing of depth is uneven"},
    {"uneven pressure regridded in log-pressure", "Q --regrid 5", 5, 5,
     [](auto r, auto p) {
       return 10 * (std::log(100.0) + (std::log(1000.0) - std::log(100.0)) * r / 4.0) + p;
     },
     "in log-pressure", 1e-4},
    {"missing values filled", "M --missing fill=5", 4, 5,
     [](auto r, auto p) { return (r == 1 && p == 2) || (r == 3 && p == 4) ? 5 : model(0, 0, r, p); },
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
  ToolRun r = run_tool("from-netcdf model.nc Z --mean lon out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "PRESSURE (HPA)      " "       700" "      1000"
            "LATITUDE (DEG N)    " "       -30" "        30" "\n");
  r = run_tool("from-netcdf --card2 card2.txt model.nc Z --at lat=1 out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(slurp("card2.txt"),
            "PRESSURE (HPA)      " "       700" "      1000"
            "LONGITUDE (DEG E)   " "         0" "       360" "\n");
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

// Uneven levels are never drawn under linear numbers without a warning
// that says what to add.
TEST(NetcdfConvertCard2, UnevenAxesAreWarnedOf) {
  TempDir dir;
  write_model("model.nc");
  for (const char* args : {"D", "Q --y plev"}) {
    SCOPED_TRACE(args);
    const ToolRun r = run_tool(std::string("from-netcdf model.nc ") + args + " out.rec");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("kestrel-rec: warning: the spacing of"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("add --regrid N"), std::string::npos) << r.err;
  }
}

TEST(NetcdfConvertLabels, StepComesFromATimeAxis) {
  TempDir dir;
  write_model("model.nc");
  ToolRun r = run_tool("from-netcdf --name TEMP --level 850 model.nc T --at lev=1 --at lon=0 --x time out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  auto recs = dump_records("out.rec");
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].label, "     1 GRID          0 TEMP    850      4      1      0      2");
  EXPECT_EQ(recs[1].label, "     2 GRID          6 TEMP    850      4      1      0      2");
  r = run_tool("from-netcdf --step 10 --kind ZONL model.nc Z --at lon=0 out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  recs = dump_records("out.rec");
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[2].label, "     3 ZONL         12 Z         0      4      1      0      2");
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
    {"model.nc T", 1, "model.nc: T: 4 dimensions are left (time, lev, lat, lon); a section needs 2"},
    {"model.nc Z --at lev=7", 1, "model.nc: Z: --at lev=7: the index lies outside 0 to 2"},
    {"model.nc Z --at height=1", 1, "model.nc: Z: --at height: no such dimension"},
    {"model.nc Z --at lon=1 --x time", 1, "model.nc: Z: --x time: not one of the two dimensions"},
    {"model.nc M", 1,
     "model.nc: M: 2 of 20 values are missing (_FillValue -999), the first at lat=-10 lon=180; "
     "give --missing fill=VALUE or --missing nearest"},
    {"--npack 2 model.nc B", 1,
     "model.nc: B: record 2, position 3: the value 9.99999968e+37 would wipe out the packing "
     "range at density 2"},
    {"--missing later model.nc M", 2, "--missing takes fill=VALUE or nearest"},
    {"model.nc W --regrid 1", 2, "--regrid '1' is not a whole number from 2"},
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

TEST(NetcdfRefusal, ValuesPastThePackingRangeAreKeptAtDensityOne) {
  TempDir dir;
  write_model("model.nc");
  const ToolRun r = run_tool("from-netcdf --npack 1 model.nc B out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(static_cast<float>(dump_records("out.rec")[1].values[2]), 1e38f);
}

}  // namespace
