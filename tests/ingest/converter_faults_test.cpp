// The converters on input that breaks the reading libraries or the
// section, and on outputs named through links or as devices: a file on
// which the netCDF library crashes (a preloaded stand-in crashes on any
// file named "crash.nc"), a dimension too long to read, coordinates that
// are not numbers, OUT a link or a device node.
#include <gtest/gtest.h>
#include <netcdf.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ingest/netcdf_fixture.h"
#include "ingest/tool_run.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrel::testing;

// W(lat, lon) with the coordinates given.
void write_small(const std::string& path, std::vector<double> lat, std::vector<double> lon) {
  std::vector<float> w(lat.size() * lon.size());
  for (std::size_t k = 0; k < w.size(); ++k) w[k] = static_cast<float>(k);
  write_netcdf(path, {{"lat", std::move(lat), "latitude", "degrees_north"},
                      {"lon", std::move(lon), "longitude", "degrees_east"}},
               {{"W", {"lat", "lon"}, w, std::nullopt, "", ""}});
}

// W(big, lat) whose first dimension has 2^31 - 1 values; nothing written,
// so the file stays small.
void write_huge(const std::string& path) {
  int nc = -1, dims[2], var = -1;
  nc_ok(nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &nc));
  nc_ok(nc_def_dim(nc, "big", 2147483647, &dims[0]));
  nc_ok(nc_def_dim(nc, "lat", 3, &dims[1]));
  nc_ok(nc_def_var(nc, "W", NC_FLOAT, 2, dims, &var));
  nc_ok(nc_close(nc));
}

struct Refusal {
  const char* what;
  std::string args;
  std::string message;
};

const Refusal kRefusals[] = {
    // A small netCDF-4 file with one byte changed, on which Debian 12's
    // netCDF and HDF5 libraries crash (ncdump too); a library that refuses
    // it cleanly must be named with the file just as well.
    {"a damaged file", "from-netcdf " KESTREL_SOURCE_DIR "/tests/ingest/data/damaged.nc W out.rec",
     "data/damaged.nc: "},
    {"a file on which the library crashes",
     "from-netcdf crash.nc W out.rec",
     "kestrel-rec: crash.nc: the netCDF library crashed while reading it (Segmentation fault); "
     "the file is damaged"},
    {"a dimension too long", "from-netcdf huge.nc W out.rec",
     "huge.nc: W: dimension big has 2147483647 values; at most 134217728 are read"},
    {"a latitude that is not a number", "from-netcdf nan.nc W out.rec",
     "nan.nc: W: the coordinate lat holds nan at index 1; an axis needs finite values"},
    {"an infinite longitude", "from-netcdf inf.nc W --x lon out.rec",
     "inf.nc: W: the coordinate lon holds inf at index 2"},
};

class ConverterRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ConverterRefusal, EndsWithAMessageNamingTheFile) {
  const Refusal& c = GetParam();
  TempDir dir;
  write_huge("huge.nc");
  write_small("crash.nc", {-30, -10, 10}, {0, 90, 180});
  write_small("nan.nc", {-30, NAN, 10, 30}, {0, 90, 180});
  write_small("inf.nc", {-30, -10, 10}, {0, 90, INFINITY, 270});
  ::setenv("LD_PRELOAD", KESTREL_CRASH_SHIM, 1);
  const ToolRun r = run_tool(c.args);
  ::unsetenv("LD_PRELOAD");
  EXPECT_EQ(r.status, 1) << r.err;  // not a signal, not a bare exception
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("out.rec"));
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().find("out.rec"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, ConverterRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// OUT and the card file through links: the files they lead to receive the
// records and the card, the links stay. A device node receives them in
// place and stays a device.
TEST(ConverterOutput, ThroughLinksAndIntoDevices) {
  TempDir dir;
  write_small("w.nc", {-30, -10, 10}, {0, 90, 180, 270});
  fs::create_directory("store");
  fs::create_symlink("store/w.rec", "out.rec");
  fs::create_symlink("store/card2", "card");
  ToolRun r = run_tool("from-netcdf --card2 card w.nc W out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("out.rec")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("card")));
  EXPECT_EQ(dump_records("store/w.rec").size(), 3u);
  EXPECT_NE(slurp("store/card2").find("LATITUDE"), std::string::npos);
  // Written again through the link: replaced, with its mode kept.
  fs::permissions("store/w.rec", fs::perms::owner_read | fs::perms::owner_write);
  r = run_tool("from-netcdf --x lon w.nc W out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dump_records("out.rec").size(), 4u);
  EXPECT_EQ(fs::status("store/w.rec").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  if (::mknod("null", S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "no mknod here";
  r = run_tool("from-netcdf w.nc W null");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_character_file("null"));
  for (const char* folder : {".", "store"})
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find("partial"), std::string::npos) << e.path();
}

}  // namespace
