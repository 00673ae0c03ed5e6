// from-grib on small GRIB 2 files written with ecCodes: selection and order
// of messages, meridians and parallels between grid lines and across the
// end of a row, zonal means and grid lines, reduced grids against regular
// ones, bitmap missing points, every packing density, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "ingest/grib_fixture.h"
#include "ingest/tool_run.h"

namespace {

using namespace kestrel::testing;

constexpr long kNi = 4, kNj = 3;  // longitudes 0..270, latitudes 30, 0, -30

std::vector<double> field(double base) {
  std::vector<double> v;
  for (long j = 0; j < kNj; ++j)
    for (long i = 0; i < kNi; ++i) v.push_back(base + 10.0 * j + i);
  return v;
}

void write_model(const std::string& path) {
  std::vector<GribField> f;
  for (long level : {850, 500, 1000, 200}) f.push_back({"t", level, 0, field(level)});
  f.push_back({"u", 500, 0, field(-5)});
  for (long step : {12, 0, 6}) f.push_back({"z", 300, step, field(100.0 * step)});
  std::vector<double> holes = field(0);
  holes[1 * kNi + 2] = 9999;
  f.push_back({"r", 500, 0, holes, true});
  f.push_back({"r", 850, 0, field(0), true});
  write_grib(path, kNi, kNj, f);
}

const double kLevels[] = {200, 500, 850, 1000};

struct Case {
  const char* what;
  std::string args;
  std::size_t records, length;
  std::function<double(std::size_t, std::size_t)> value;  // record, position
  std::string notice = "";
};

const Case kCases[] = {
    {"a meridian between two, latitudes turned round", "--where shortName=t --along lon=135", 3, 4,
     [](auto r, auto p) { return kLevels[3 - p] + 10.0 * (2 - r) + 1.5; },
     "--along lon=135: interpolated in longitude between the points either side"},
    {"a meridian across the end of the rows, from 270 to 360",
     "--where shortName=t --along lon=-67.5", 3, 4,
     [](auto r, auto p) { return kLevels[3 - p] + 10.0 * (2 - r) + 2.25; }, "interpolated"},
    {"a meridian of the grid", "--where shortName=t --along lon=-90", 3, 4,
     [](auto r, auto p) { return kLevels[3 - p] + 10.0 * (2 - r) + 3; }},
    {"a parallel between two", "--where shortName=t --along lat=-15", 4, 4,
     [](auto r, auto p) { return kLevels[3 - p] + 15.0 + r; },
     "--along lat=-15: interpolated in latitude between the parallels at 0 and -30"},
    {"a parallel beyond the last by less than half a step", "--where shortName=t --along lat=40", 4,
     4, [](auto r, auto p) { return kLevels[3 - p] + r; }, "taking the parallel at 30"},
    {"the zonal mean", "--where shortName=t,typeOfLevel=isobaricInhPa --mean lon", 3, 4,
     [](auto r, auto p) { return kLevels[3 - p] + 10.0 * (2 - r) + 1.5; }, "lat decreases"},
    {"a grid column", "--where shortName=t --along i=2", 3, 4,
     [](auto r, auto p) { return kLevels[3 - p] + 10.0 * r + 2; }, "spacing of level is uneven"},
    {"a grid row", "--where shortName=t --along j=0", 4, 4,
     [](auto r, auto p) { return kLevels[3 - p] + r; }},
    {"in the order of the step", "--where shortName=z --order step --along j=1", 3, 4,
     [](auto r, auto p) { return 600.0 * r + 10 + p; }},
    {"bitmap-missing points filled", "--where shortName=r --along j=1 --missing fill=-1", 4, 2,
     [](auto r, auto p) { return r == 2 && p == 1 ? -1 : 10.0 + r; },
     "1 of 8 values are missing (bitmap-missing points); set to -1"},
    {"bitmap-missing points from the nearest", "--where shortName=r --along j=1 --missing nearest",
     4, 2,
     // i=2 at 500 hPa (up) takes the value of i=1, the first of its neighbours walked from
     [](auto r, auto p) { return r == 2 && p == 1 ? 11 : 10.0 + r; },
     "each set to the nearest valid value"},
};

class GribConvert : public ::testing::TestWithParam<Case> {};

TEST_P(GribConvert, DumpGivesTheSourceValues) {
  const Case& c = GetParam();
  TempDir dir;
  write_model("model.grb");
  const ToolRun r = run_tool("from-grib --no-regrid --npack 1 " + c.args + " model.grb out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
  expect_section("out.rec", c.records, c.length, c.value, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, GribConvert, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(GribConvertLabels, LabelsAndCardTwoComeFromTheKeys) {
  TempDir dir;
  write_model("model.grb");
  ToolRun r = run_tool("from-grib --where shortName=z --order step --along lon=0 model.grb out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "FORECAST STEP (H)   " "         0" "        12"
            "LATITUDE (DEG N)    " "       -30" "        30" "\n");
  const auto recs = dump_records("out.rec");
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[1].label, "     2 GRID          6 z       300      3      1      0      2");
  r = run_tool("from-grib --where shortName=t --along j=0 --card2 c2 model.grb out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  // Levels go up, the surface at the bottom; the line goes across.
  EXPECT_EQ(slurp("c2"),
            "GRID I (INDEX)      " "         0" "         3"
            "PRESSURE (HPA)      " "      1000" "       200" "\n");
}

TEST(GribConvertDensities, EveryDensityKeepsTheValues) {
  TempDir dir;
  write_model("model.grb");
  for (int p = 0; p <= 32; ++p) {
    SCOPED_TRACE("density " + std::to_string(p));
    const ToolRun r = run_tool("from-grib --no-regrid --npack " + std::to_string(p) +
                               " --where shortName=z --order step --along j=2 model.grb out.rec");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto recs = dump_records("out.rec");
    ASSERT_EQ(recs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const double step = p <= 1 ? 0 : 3.0 / (std::ldexp(1.0, std::min(64 / p, 31)) - 1);
      for (std::size_t j = 0; j < 4; ++j)
        EXPECT_NEAR(recs[i].values[j], 600.0 * i + 20 + j, step) << i << "," << j;
    }
  }
}

struct Refusal {
  std::string args;
  std::string file;
  int status;
  std::string message;
};

const Refusal kRefusals[] = {
    {"--along j=0", "nope.grb", 1, "nope.grb: cannot open: No such file or directory"},
    {"--where shortName=q --along j=0", "model.grb", 1,
     "model.grb: no message matches shortName=q (of 10 messages)"},
    {"--along i=3", "reduced.grb", 1,
     "reduced.grb: message 1 (t at isobaricInhPa 1000): grid type reduced_gg has no columns"},
    {"--along j=0", "spectral.grb", 1, "grid type sh cannot be placed on a section: it holds"},
    {"--along lon=0", "rotated.grb", 1,
     "grid type reduced_rotated_gg cannot be placed on a section: its rows do not lie along"},
    {"--where shortName=t --along lat=50", "model.grb", 1,
     "--along lat=50 lies outside the grid (its rows run from -30 to 30)"},
    {"--where shortName=t --along i=4", "model.grb", 1, "the grid has 4 columns"},
    {"--where level=500 --along j=0", "model.grb", 1,
     "model.grb: two messages matching level=500 have level=500; narrow the selection"},
    {"--where shortName=u --along j=0", "model.grb", 1, "only one message matches shortName=u"},
    {"--npack 2 --where shortName=r --along j=1", "model.grb", 1,
     "the special value 1.0E38 of missing points cannot be packed beside other values"},
    {"--where shortName=t", "model.grb", 2, "needs FILE and OUT and one of --along or --mean"},
    {"--along k=3", "model.grb", 2, "--along takes lon=X, lat=Y, i=N or j=N"},
};

class GribRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(GribRefusal, NamesWhatIsWrongAndWritesNothing) {
  const Refusal& c = GetParam();
  TempDir dir;
  write_model("model.grb");
  write_sample("reduced.grb", "reduced_gg_pl_32_grib2");
  write_sample("spectral.grb", "sh_pl_grib2");
  write_sample("rotated.grb", "reduced_rotated_gg_pl_32_grib2");
  const ToolRun r = run_tool("from-grib " + c.args + " " + c.file + " out.rec");
  EXPECT_EQ(r.status, c.status);
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().rfind("out.rec", 0), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, GribRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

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
