// from-grib on small GRIB 2 files written with ecCodes: selection and order
// of messages, meridians, parallels, zonal means and grid lines, bitmap
// missing points, every packing density, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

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
    {"a meridian, latitudes turned round", "--where shortName=t --along lon=100", 3, 4,
     [](auto r, auto p) { return kLevels[3 - p] + 10.0 * (2 - r) + 1; },
     "taking the meridian at 90"},
    {"a parallel", "--where shortName=t --along lat=-20", 4, 4,
     [](auto r, auto p) { return kLevels[3 - p] + 20.0 + r; }, "taking the parallel at -30"},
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
    {"bitmap-missing points from the nearest", "--where shortName=r --along j=1 --missing nearest", 4, 2,
     // i=2 at 500 hPa (up) takes the value of i=1, the first of its neighbours walked from
     [](auto r, auto p) { return r == 2 && p == 1 ? 11 : 10.0 + r; },
     "each set to the nearest valid value"},
};

class GribConvert : public ::testing::TestWithParam<Case> {};

TEST_P(GribConvert, DumpGivesTheSourceValues) {
  const Case& c = GetParam();
  TempDir dir;
  write_model("model.grb");
  const ToolRun r = run_tool("from-grib --npack 1 " + c.args + " model.grb out.rec");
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
    const ToolRun r = run_tool("from-grib --npack " + std::to_string(p) +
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
    {"--along j=0", "reduced.grb", 1,
     "reduced.grb: message 1 (t at isobaricInhPa 1000): grid type reduced_gg cannot be placed"},
    {"--along j=0", "spectral.grb", 1, "grid type sh cannot be placed"},
    {"--where shortName=t --along i=4", "model.grb", 1, "the grid has 4 columns"},
    {"--where level=500 --along j=0", "model.grb", 1,
     "model.grb: two messages matching level=500 have level=500; narrow the selection"},
    {"--where shortName=u --along j=0", "model.grb", 1, "only one message matches shortName=u"},
    {"--where shortName=r --along j=1", "model.grb", 1,
     "model.grb: 1 of 8 values are missing (bitmap-missing points), the first at i=2 level=500; "
     "give --missing fill=VALUE or --missing nearest"},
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
  const ToolRun r = run_tool("from-grib " + c.args + " " + c.file + " out.rec");
  EXPECT_EQ(r.status, c.status);
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().rfind("out.rec", 0), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, GribRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
