// Whole runs from real model output (Debian's NCAR Graphics data files) to a
// picture: a netCDF or GRIB field converted by kestrel-rec, its card 2 put in
// a deck, and the section drawn by kestrel as PostScript rendered by
// Ghostscript; and a reduced grid refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/card_text.h"
#include "support/keep_picture.h"
#include "support/temp_dir.h"
#include "system/output_checks.h"
#include "system/picture.h"

namespace {

using namespace kestrel::testing;

const std::string kRec = KESTREL_BINARY_DIR "/kestrel-rec";
const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";
const std::string kData = "/usr/share/ncarg/data/";

struct RealRun {
  const char* picture;
  std::string convert;  // kestrel-rec arguments, before OUT
  std::string notice;   // a line the converter must write
};

const RealRun kRuns[] = {
    {"zonal-wind",
     "from-netcdf --regrid 15 " + kData + "cdf/nc4uvt.nc U --at time=0 --mean lon --x lat",
     "lev regridded to 15 even values from 10 to 1000 in log-pressure"},
    {"velocity-potential",
     "from-netcdf --missing nearest " + kData + "cdf/chi200_ud_smooth.nc CHI --x time",
     "768 of 23296 values are missing (_FillValue -999); each set to the nearest valid value"},
    {"lambert-row",
     "from-grib --where shortName=t,typeOfLevel=isobaricInhPa --along j=32 " + kData +
         "grb/fh.0012_tl.press_gr.awp211.grb2",
     ""},
};

class RealModelOutput : public ::testing::TestWithParam<RealRun> {};

TEST_P(RealModelOutput, ConvertsAndDraws) {
  const RealRun& c = GetParam();
  if (!std::filesystem::exists(kData)) GTEST_SKIP() << "libncarg-data is not installed";
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "the program is not built yet";
  TempDir dir;
  std::string out;
  ASSERT_EQ(run_command(kRec + " " + c.convert + " data.rec 2>notices >card2", out), 0) << out;
  EXPECT_NE(slurp("notices").find(c.notice), std::string::npos) << slurp("notices");
  const std::string card2 = slurp("card2");
  ASSERT_EQ(card2.size(), 81u) << card2;
  spit("cards", card({{1, "AUTO"}, {76, "0"}}) + "\n" + card2 + c.picture + "\n");
  ASSERT_EQ(run_command("NCAROUTPUT=PS " + kProgram + " data.rec cards listing", out), 0) << out;
  ASSERT_EQ(gs_pages("gmeta", "page"), 1);
  const Picture p = read_png("page-1.png");
  ASSERT_GT(p.width, 0);
  EXPECT_GT(count_pixels(p, {0, 0, p.width - 1, p.height - 1}, non_white), 2000);
  keep_picture("page-1.png", std::string("ingest-") + c.picture + ".png");
}

INSTANTIATE_TEST_SUITE_P(Files, RealModelOutput, ::testing::ValuesIn(kRuns),
                         [](const auto& info) {
                           std::string n = info.param.picture;
                           for (char& ch : n) if (ch == '-') ch = '_';
                           return n;
                         });

TEST(RealModelOutputRefused, AReducedGridIsNamed) {
  if (!std::filesystem::exists(kData)) GTEST_SKIP() << "libncarg-data is not installed";
  TempDir dir;
  std::string out;
  EXPECT_EQ(run_command(kRec + " from-grib --where shortName=gh --along j=3 " + kData +
                            "grb/wafsgfs_L_t06z_intdsk60.grib2 data.rec",
                        out),
            1);
  EXPECT_NE(out.find("wafsgfs_L_t06z_intdsk60.grib2: message 1 (gh at isobaricInhPa 1000): "
                     "grid type reduced_ll cannot be placed on a section"),
            std::string::npos)
      << out;
  EXPECT_FALSE(std::filesystem::exists("data.rec"));
}

}  // namespace
