// Atlases (--each) on a small model file: one record file and deck per
// value, their names and list, one plan of levels for all, titles that say
// where, and what a refused or failing atlas leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ingest/atlas.h"
#include "ingest/grib_fixture.h"
#include "ingest/ingest_error.h"
#include "ingest/netcdf_fixture.h"
#include "ingest/tool_run.h"

namespace {

using namespace kestrel::testing;
namespace fs = std::filesystem;

constexpr float kFill = -999.f;

// T(time, lat, lon) = 1000 t + 10 y + x over the indices: time 1 lies a
// thousand above time 0, so levels chosen from one time alone would differ.
// G is T with one point of time 1 missing, H with the whole of time 1.
void write_model(const std::string& path) {
  std::vector<float> t, g, h;
  for (int time = 0; time < 2; ++time)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        t.push_back(static_cast<float>(1000 * time + 10 * y + x));
        g.push_back(time == 1 && y == 0 && x == 0 ? kFill : t.back());
        h.push_back(time == 1 ? kFill : t.back());
      }
  write_netcdf(path,
               {{"time", {0, 6}, "time", "hours since 2000-01-01 00:00"},
                {"lat", {-30, -10, 10, 30}, "latitude", "degrees_north"},
                {"lon", {0, 90, 180, 270, 360}, "longitude", "degrees_east"}},
               {{"T", {"time", "lat", "lon"}, t, std::nullopt, "Temperature", "K"},
                {"G", {"time", "lat", "lon"}, g, kFill, "Temperature", "K"},
                {"H", {"time", "lat", "lon"}, h, kFill, "Temperature", "K"}});
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(AtlasNames, NumberBeforeTheExtension) {
  using kestrel::ingest::member_name, kestrel::ingest::default_list_name;
  EXPECT_EQ(member_name("t.rec", 7, 50), "t-007.rec");
  EXPECT_EQ(member_name("out/t.cards", 12, 1200), "out/t-0012.cards");
  EXPECT_EQ(member_name("dir.d/t", 1, 2), "dir.d/t-001");
  EXPECT_EQ(member_name(".rec", 3, 3), ".rec-003");
  EXPECT_EQ(default_list_name("out/t.rec"), "out/t.list");
  EXPECT_EQ(default_list_name("dir.d/t"), "dir.d/t.list");
}

TEST(AtlasNames, RangesTakeTheValuesWithinInFileOrder) {
  using kestrel::ingest::each_positions, kestrel::ingest::parse_each;
  const std::vector<double> lon = {0, 90, 180, 270, 360};
  EXPECT_EQ(each_positions(parse_each("--each", "lon"), lon, "f"),
            (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(each_positions(parse_each("--each", "lon=200:80"), lon, "f"),
            (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(each_positions(parse_each("--each-index", "lon=3:4"), lon, "f"),
            (std::vector<std::size_t>{3, 4}));
  EXPECT_THROW(each_positions(parse_each("--each", "lon=400:500"), lon, "f"),
               kestrel::ingest::IngestError);
}

TEST(Atlas, OneDeckAndRecordFilePerValueWithOnePlan) {
  TempDir dir;
  write_model("model.nc");
  const ToolRun r =
      run_tool("from-netcdf --npack 1 --each time --deck t.cards --shaded model.nc T t.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp("t.list"), "t-001.cards\tt-001.rec\nt-002.cards\tt-002.rec\n");
  EXPECT_FALSE(fs::exists("t.rec"));
  EXPECT_FALSE(fs::exists("t.cards"));
  for (int time = 0; time < 2; ++time) {
    const std::string n = "00" + std::to_string(time + 1);
    expect_section(
        "t-" + n + ".rec", 4, 5, [&](auto y, auto x) { return 1000.0 * time + 10.0 * y + x; }, 0);
  }
  const auto a = lines_of(slurp("t-001.cards")), b = lines_of(slurp("t-002.cards"));
  ASSERT_GT(a.size(), 4u);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k)
    if (k != 2) {
      EXPECT_EQ(a[k], b[k]) << "card " << k + 1;
    }
  // Levels from both sections: from at most 0 to at least 1000.
  const double flo = std::stod(a[0].substr(20, 10)), fhi = std::stod(a[0].substr(30, 10));
  EXPECT_LE(flo, 0.0);
  EXPECT_GE(fhi, 1000.0);
  EXPECT_NE(a[2].find("AT TIME 0"), std::string::npos) << a[2];
  EXPECT_NE(b[2].find("AT TIME 6"), std::string::npos) << b[2];
  EXPECT_NE(r.err.find("wrote 2 sections"), std::string::npos) << r.err;
}

// A given title is followed by where each section stands; missing points
// take no part in the levels.
TEST(Atlas, RangeTitleAndListNamed) {
  TempDir dir;
  write_model("model.nc");
  const ToolRun r = run_tool(
      "from-netcdf --each lon=80:200 --title 'MY T' --list pages.txt --deck d.cards "
      "model.nc T t.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp("pages.txt"), "d-001.cards\tt-001.rec\nd-002.cards\tt-002.rec\n");
  EXPECT_EQ(lines_of(slurp("d-001.cards"))[2], "MY T AT 90E");
  EXPECT_EQ(lines_of(slurp("d-002.cards"))[2], "MY T AT 180E");

  const ToolRun g = run_tool("from-netcdf --each time --deck g.cards model.nc G g.rec");
  ASSERT_EQ(g.status, 0) << g.err;
  const auto card1 = lines_of(slurp("g-002.cards"))[0];
  EXPECT_GE(std::stod(card1.substr(20, 10)), 0.0) << card1;  // not down to the fill value
}

struct Refusal {
  const char* what;
  std::string args;
  int status;
  std::string message;
};

const Refusal kRefusals[] = {
    {"no --deck", "--each time model.nc T t.rec", 2, "--each writes a deck for every section"},
    {"a range that takes nothing", "--each lon=400:500 --deck t.cards model.nc T t.rec", 1,
     "takes no value of lon (its values run from 0 to 360)"},
    {"no such dimension", "--each depth --deck t.cards model.nc T t.rec", 1,
     "--each depth: no such dimension (the dimensions are time, lat, lon)"},
    {"a dimension also cut", "--each time --at time=0 --deck t.cards model.nc T t.rec", 2,
     "time is also cut by --at"},
    {"--list alone", "--list l.txt model.nc T t.rec", 2, "--list names the list of an atlas"},
    {"the deck named as OUT", "--each time --deck t.rec model.nc T t.rec", 2,
     "OUT and --deck are both 't.rec'"},
    {"a range not of numbers", "--each lon=a:b --deck t.cards model.nc T t.rec", 2,
     "'a' is not a number"},
    {"an index range not of indices", "--each-index lon=1.5:3 --deck t.cards model.nc T t.rec", 2,
     "is not an index from 0"},
    {"a section of no value at all", "--each time --deck t.cards model.nc H t.rec", 1,
     "section 2 of 2 is refused: nothing is written"},
};

class AtlasRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(AtlasRefusal, NothingWritten) {
  const Refusal& c = GetParam();
  TempDir dir;
  write_model("model.nc");
  const ToolRun r = run_tool("from-netcdf " + c.args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_TRUE(e.path().filename() == "model.nc" || e.path().filename() == "out.txt" ||
                e.path().filename() == "err.txt")
        << e.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, AtlasRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A section that fails while the files are written is named; those before
// it stay, and the list is left empty (an older list would name decks of
// another plan).
TEST(Atlas, FailureWhileWritingIsNamed) {
  TempDir dir;
  write_model("model.nc");
  {
    std::ofstream old("t.list");
    old << "old.cards\told.rec\n";
  }
  fs::create_directory("t-002.rec");  // cannot be written over
  const ToolRun r = run_tool("from-netcdf --each time --deck t.cards model.nc T t.rec");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("section 2 of 2 (AT TIME 6"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("sections 1 to 1 are written"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists("t-001.rec"));
  EXPECT_TRUE(fs::exists("t-001.cards"));
  EXPECT_FALSE(fs::exists("t-002.cards"));
  EXPECT_EQ(slurp("t.list"), "");
}

// GRIB: one pressure section per forecast step, each of the messages of
// that step, its title saying it; a range of steps takes those within.
TEST(AtlasGrib, OneSectionPerValueOfAKey) {
  TempDir dir;
  std::vector<GribField> f;
  for (long step : {12, 0, 6})
    for (long level : {850, 500}) {
      std::vector<double> v;
      for (int k = 0; k < 12; ++k) v.push_back(100.0 * step + level / 10.0 + k);
      f.push_back({"t", level, step, v});
    }
  write_grib("model.grb", 4, 3, f);
  ToolRun r = run_tool(
      "from-grib --where shortName=t --along j=1 --each step --deck t.cards "
      "--npack 1 model.grb t.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_of(slurp("t.list")).size(), 3u);
  const char* steps[] = {"STEP 0", "STEP 6", "STEP 12"};
  for (int k = 0; k < 3; ++k) {
    const std::string deck = "t-00" + std::to_string(k + 1) + ".cards";
    EXPECT_NE(lines_of(slurp(deck))[2].find(steps[k]), std::string::npos) << slurp(deck);
    EXPECT_EQ(lines_of(slurp(deck))[0], lines_of(slurp("t-001.cards"))[0]);
  }
  const auto recs = dump_records("t-003.rec");
  ASSERT_FALSE(recs.empty());
  std::vector<double> column = recs[0].values;  // the first point of the row, over the levels
  std::sort(column.begin(), column.end());
  EXPECT_EQ(column, (std::vector<double>{1200 + 50 + 4, 1200 + 85 + 4}));

  r = run_tool(
      "from-grib --where shortName=t --along j=1 --each step=1:12 --deck s.cards "
      "model.grb s.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp("s.list"), "s-001.cards\ts-001.rec\ns-002.cards\ts-002.rec\n");
  // Meridians at the grid's longitudes within the range; every row.
  r = run_tool(
      "from-grib --where step=0 --along lon=0 --each lon=80:200 --deck m.cards "
      "model.grb m.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_of(slurp("m.list")).size(), 2u);
  EXPECT_NE(lines_of(slurp("m-001.cards"))[2].find("90E"), std::string::npos)
      << slurp("m-001.cards");
  EXPECT_NE(lines_of(slurp("m-002.cards"))[2].find("180E"), std::string::npos);
  r = run_tool("from-grib --where step=6 --along j=0 --each j --deck j.cards model.grb j.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_of(slurp("j.list")).size(), 3u);
  r = run_tool("from-grib --along j=0 --each i --deck i.cards model.grb i.rec");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("give that --along"), std::string::npos) << r.err;

  r = run_tool("from-grib --along j=1 --each level --deck l.cards model.grb l.rec");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the records run over level"), std::string::npos) << r.err;
}

}  // namespace
