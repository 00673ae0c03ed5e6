// from-grib on what only GRIB files hold: reduced grids against regular
// ones, a row's own points and missing points on a reduced grid, lines
// across a projected grid, and the reduced grid of a real forecast file.
// What it does as from-netcdf does is in convert_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "ingest/grib_fixture.h"
#include "ingest/tool_run.h"

namespace {

using namespace kestrel::testing;

// ---- Reduced grids against regular ones ------------------------------------------------

// A field that linear interpolation in longitude follows exactly between
// points on the same side of 180 and across 360: |lon - 180|, with the
// latitude and the step added.
double smooth(double lat, double lon, long step) {
  return std::fabs(std::fmod(lon + 360.0, 360.0) - 180.0) + 2 * lat + step;
}

using Shape = std::function<void(codes_handle*)>;

// One message of `sample` shaped by `shape` for each step, the values
// smooth() at the points ecCodes places; `hole` (a point index) is missing.
void write_field(const std::string& path, const char* sample, const Shape& shape, long hole = -1) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  for (long step : {0, 6, 12}) {
    codes_handle* h = codes_grib_handle_new_from_samples(nullptr, sample);
    ASSERT_NE(h, nullptr) << sample;
    shape(h);
    codes_set_long(h, "step", step);
    long points = 0;
    codes_get_long(h, "numberOfDataPoints", &points);
    std::vector<double> v(static_cast<std::size_t>(points), 0.0), lat(v), lon(v);
    ASSERT_EQ(codes_set_double_array(h, "values", v.data(), v.size()), 0);
    std::size_t n = v.size();
    ASSERT_EQ(codes_get_double_array(h, "latitudes", lat.data(), &n), 0);
    ASSERT_EQ(codes_get_double_array(h, "longitudes", lon.data(), &n), 0);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = smooth(lat[k], lon[k], step);
    if (hole >= 0) {
      v[static_cast<std::size_t>(hole)] = 9999;
      codes_set_double(h, "missingValue", 9999);
      codes_set_long(h, "bitmapPresent", 1);
    }
    codes_set_long(h, "bitsPerValue", 24);
    ASSERT_EQ(codes_set_double_array(h, "values", v.data(), v.size()), 0);
    const void* msg = nullptr;
    std::size_t size = 0;
    codes_get_message(h, &msg, &size);
    std::fwrite(msg, 1, size, out);
    codes_handle_delete(h);
  }
  std::fclose(out);
}

// Latitudes 60 to -60 by 30, longitudes 240 to 330 (a part of the globe,
// as the world area forecast files cover): a reduced grid of 2 to 9 points
// a row, and a regular one of 73.
void limited_area(codes_handle* h, bool reduced) {
  codes_set_double(h, "latitudeOfFirstGridPointInDegrees", 60);
  codes_set_double(h, "latitudeOfLastGridPointInDegrees", -60);
  codes_set_double(h, "longitudeOfFirstGridPointInDegrees", 240);
  codes_set_double(h, "longitudeOfLastGridPointInDegrees", 330);
  codes_set_double(h, "jDirectionIncrementInDegrees", 30);
  codes_set_long(h, "Nj", 5);
  if (reduced) {
    const long pl[] = {2, 5, 9, 7, 4};
    codes_set_long_array(h, "pl", pl, 5);
    codes_set_long(h, "numberOfDataPoints", 27);
  } else {
    codes_set_long(h, "Ni", 73);
    codes_set_double(h, "iDirectionIncrementInDegrees", 1.25);
    codes_set_long(h, "numberOfDataPoints", 73 * 5);
  }
}

struct Pair {
  const char* what;
  const char* reduced_sample;
  Shape reduced;
  const char* regular_sample;
  Shape regular;
  std::string along;
  std::size_t points;  // along the line
};

const Pair kPairs[] = {
    {"a Gaussian grid, across the end of its rows", "reduced_gg_pl_32_grib2", [](codes_handle*) {},
     "regular_gg_pl_grib2", [](codes_handle*) {}, "lon=350", 64},
    {"a part of the globe", "reduced_ll_sfc_grib2", [](codes_handle* h) { limited_area(h, true); },
     "regular_ll_pl_grib2", [](codes_handle* h) { limited_area(h, false); }, "lon=-80", 5},
};

class ReducedGrid : public ::testing::TestWithParam<Pair> {};

TEST_P(ReducedGrid, MeridianMatchesTheRegularGrid) {
  const Pair& c = GetParam();
  TempDir dir;
  write_field("reduced.grb", c.reduced_sample, c.reduced);
  write_field("regular.grb", c.regular_sample, c.regular);
  const std::string args = "from-grib --npack 1 --order step --along " + c.along;
  const ToolRun a = run_tool(args + " reduced.grb reduced.rec");
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_NE(a.err.find("interpolated in longitude"), std::string::npos) << a.err;
  const ToolRun b = run_tool(args + " regular.grb regular.rec");
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.out, b.out);  // the same axes
  const auto reduced = dump_records("reduced.rec"), regular = dump_records("regular.rec");
  ASSERT_EQ(reduced.size(), 3u);
  ASSERT_EQ(regular.size(), 3u);
  for (std::size_t r = 0; r < 3; ++r) {
    ASSERT_EQ(reduced[r].values.size(), c.points);
    ASSERT_EQ(regular[r].values.size(), c.points);
    for (std::size_t p = 0; p < c.points; ++p)
      EXPECT_NEAR(reduced[r].values[p], regular[r].values[p], 1e-3) << r << "," << p;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReducedGrid, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// On the limited grid, whose latitudes and steps are even, against the
// field itself: a meridian, a row's own points along a parallel, and a
// missing point that leaves missing only the line's points next to it.
struct RowCase {
  const char* what;
  std::string args;
  std::function<double(std::size_t, std::size_t)> value;  // record (step), position
  std::string notice = "";
};

const double kLimitedLats[] = {-60, -30, 0, 30, 60};
const double kRowAt30[] = {240, 262.5, 285, 307.5, 330};

const RowCase kRowCases[] = {
    {"a meridian, each row interpolated", "--along lon=-80 limited.grb",
     [](auto r, auto p) { return smooth(kLimitedLats[p], 280, 6 * long(r)); }},
    {"a parallel: the nearest row with its own points", "--along lat=35 limited.grb",
     [](auto r, auto p) { return smooth(30, kRowAt30[p], 6 * long(r)); },
     "--along lat=35: taking the parallel at 30"},
    {"a grid row", "--along j=1 limited.grb",
     [](auto r, auto p) { return smooth(30, kRowAt30[p], 6 * long(r)); }},
    // 285E at 30N is missing: 280E there lies next to it, 310E does not.
    {"next to a missing point", "--along lon=-80 --missing fill=-1 hole.grb",
     [](auto r, auto p) { return p == 3 ? -1 : smooth(kLimitedLats[p], 280, 6 * long(r)); }},
    {"away from a missing point", "--along lon=310 --missing fill=-1 hole.grb",
     [](auto r, auto p) { return smooth(kLimitedLats[p], 310, 6 * long(r)); }},
};

TEST(ReducedGridRows, LinesOfTheField) {
  TempDir dir;
  const Shape shape = [](codes_handle* h) { limited_area(h, true); };
  write_field("limited.grb", "reduced_ll_sfc_grib2", shape);
  write_field("hole.grb", "reduced_ll_sfc_grib2", shape, 4);
  for (const RowCase& c : kRowCases) {
    SCOPED_TRACE(c.what);
    const ToolRun r = run_tool("from-grib --npack 1 --order step " + c.args + " out.rec");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
    expect_section("out.rec", 3, 5, c.value, 1e-3);
  }
}

// ---- Meridians and parallels across a projected grid ----------------------------------

// A polar stereographic grid of 16 by 31 points 50 km apart from 60N 0E:
// its rows and columns cross the meridians and parallels at an angle.
void polar(codes_handle* h) {
  codes_set_double(h, "DxInMetres", 50000);
  codes_set_double(h, "DyInMetres", 50000);
}

struct Across {
  const char* what;
  std::string along;
  const char* axis;                           // the title card 2 gives the line
  std::function<double(double, long)> value;  // at a place along the line, a step
};

const Across kAcross[] = {
    {"a meridian", "lon=5", "LATITUDE (DEG N)",
     [](double lat, long step) { return smooth(lat, 5, step); }},
    {"a parallel", "lat=63", "LONGITUDE (DEG E)",
     [](double lon, long step) { return smooth(63, lon, step); }},
};

// smooth() is linear in latitude and longitude here, and so is the inverse
// of a cell's bilinear map: each point of the line is exact.
TEST(ProjectedGrid, LinesAcrossTheCellsAreExact) {
  TempDir dir;
  write_field("polar.grb", "polar_stereographic_pl_grib2", polar);
  for (const Across& c : kAcross) {
    SCOPED_TRACE(c.what);
    const ToolRun r =
        run_tool("from-grib --npack 1 --order step --along " + c.along + " polar.grb out.rec");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("interpolated in the grid's cells"), std::string::npos) << r.err;
    // Card 2: the steps across, then the line's title and ends.
    ASSERT_GE(r.out.size(), 80u) << r.out;
    EXPECT_EQ(r.out.substr(40, 20).find(c.axis), 0u) << r.out;
    const double first = std::stod(r.out.substr(60, 10)), last = std::stod(r.out.substr(70, 10));
    const auto recs = dump_records("out.rec");
    ASSERT_EQ(recs.size(), 3u);
    const std::size_t n = recs[0].values.size();
    ASSERT_GT(n, 10u);
    for (std::size_t r2 = 0; r2 < 3; ++r2)
      for (std::size_t k = 0; k < n; ++k) {
        const double at = first + (last - first) * static_cast<double>(k) / double(n - 1);
        EXPECT_NEAR(recs[r2].values[k], c.value(at, 6 * long(r2)), 1e-3) << r2 << "," << k;
      }
  }
  for (const auto& [args, message] :
       {std::pair{"--along lon=120", "--along lon=120 does not cross the grid"},
        std::pair{"--mean lon", "has no rows along parallels to average"}}) {
    const ToolRun r = run_tool(std::string("from-grib --order step ") + args + " polar.grb o.rec");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

// The world area forecast file of Debian's libncarg-data: a reduced grid of
// a quarter of the northern hemisphere, 73 rows of 73 to 2 points. Along
// 80W with nothing but the cut, the equator's row has a point there.
TEST(ReducedGridRealFile, TemperatureAlong80W) {
  const std::string file = "/usr/share/ncarg/data/grb/wafsgfs_L_t06z_intdsk60.grib2";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "libncarg-data is not installed";
  double expected = NAN;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  int err = 0;
  while (codes_handle* h = codes_handle_new_from_file(nullptr, f, PRODUCT_GRIB, &err)) {
    char name[32] = {}, type[32] = {};
    std::size_t n = sizeof name, m = sizeof type;
    long level = 0;
    codes_get_string(h, "shortName", name, &n);
    codes_get_string(h, "typeOfLevel", type, &m);
    codes_get_long(h, "level", &level);
    if (std::string(name) == "t" && std::string(type) == "isobaricInhPa" && level == 1000) {
      std::size_t size = 0;
      codes_get_size(h, "values", &size);
      std::vector<double> lat(size), lon(size), v(size);
      codes_get_double_array(h, "latitudes", lat.data(), &size);
      codes_get_double_array(h, "longitudes", lon.data(), &size);
      codes_get_double_array(h, "values", v.data(), &size);
      for (std::size_t k = 0; k < size; ++k)
        if (lat[k] == 0 && lon[k] == 280) expected = v[k];
    }
    codes_handle_delete(h);
  }
  std::fclose(f);
  ASSERT_FALSE(std::isnan(expected));
  TempDir dir;
  const ToolRun r = run_tool(
      "from-grib --where shortName=t,typeOfLevel=isobaricInhPa --along lon=-80 " + file + " t.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto recs = dump_records("t.rec");
  ASSERT_EQ(recs.size(), 73u);  // 0 to 90N by 1.25
  ASSERT_FALSE(recs[0].values.empty());
  EXPECT_NEAR(recs[0].values[0], expected, 0.01);  // the equator at 1000 hPa
  for (const auto& rec : recs)
    for (double t : rec.values) {
      EXPECT_GT(t, 180);
      EXPECT_LT(t, 320);
    }
}

}  // namespace
