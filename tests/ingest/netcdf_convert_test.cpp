// from-netcdf on what only netCDF files hold: pressure up the section and
// uneven axes regridded, the special value of missing points through the
// records and the deck, hybrid levels and time axes by their calendar.
// What it does as from-grib does is in convert_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "ingest/model_files.h"
#include "ingest/tool_run.h"

namespace {

using namespace kestrel::testing;

// Pressure up the section keeps the surface at the bottom: the values of
// each record run from the greatest pressure up, and card 2 runs the axis
// from it. Levels even in log-pressure ask for a logarithmic axis.
TEST(NetcdfConvertCard2, PressureUpKeepsTheSurfaceAtTheBottom) {
  TempDir dir;
  write_netcdf_model("model.nc");
  ToolRun r = run_tool("from-netcdf --npack 1 model.nc Z --mean lon --y lev out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "LATITUDE (DEG N)    " "       -30" "        30"
            "PRESSURE (HPA)      " "      1000" "       700" "\n");
  EXPECT_EQ(r.err, "");  // the file's order is kept: nothing to say
  expect_section(
      "out.rec", 4, 3, [](auto rec, auto p) { return netcdf_value(0, p, rec, 2); }, 0);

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
  write_netcdf_model("model.nc");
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

// With missing points and no --npack, every record is written unpacked,
// which the reader gives back as the special value exactly; the deck's
// levels come from the valid points alone, at SCALE 1 (SCALE 0 would count
// the special value as data).
TEST(NetcdfConvertMissing, TheSpecialValueComesBackExactlyAndStaysOutOfTheLevels) {
  TempDir dir;
  write_netcdf_model("model.nc");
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

TEST(NetcdfConvertMissing, ValuesPastThePackingRangeAreKeptAtDensityOne) {
  TempDir dir;
  write_netcdf_model("model.nc");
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

namespace {

// A value past the range of binary32 (a double variable's 1e39) is refused
// at every density, with where it is: densities 0 and 2 to 32 would make
// it infinite, and the reader refuses density 1's binary64 of it.
TEST(NetcdfConvertMissing, AValueBeyondSinglePrecisionIsRefusedAtEveryDensity) {
  TempDir dir;
  spit("big.cdl",
       "netcdf big {\ndimensions: time = 2 ; lat = 2 ;\nvariables:\n"
       "  double time(time) ; time:units = \"hours since 2000-01-01\" ;\n"
       "  double lat(lat) ; lat:units = \"degrees_north\" ;\n  double V(time, lat) ;\n"
       "data:\n time = 0, 6 ;\n lat = 0, 10 ;\n V = 1, 2, 3, 1e39 ;\n}\n");
  ASSERT_EQ(std::system("ncgen -o big.nc big.cdl"), 0);
  for (const char* npack : {"0", "1", "16"}) {
    SCOPED_TRACE(npack);
    const ToolRun r = run_tool(std::string("from-netcdf --npack ") + npack + " big.nc V out.rec");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "big.nc: V: record 2, position 2: the value 1e+39 is beyond single precision, in "
              "which kestrel reads every record; convert the field to smaller units (--units)\n");
    EXPECT_FALSE(std::filesystem::exists("out.rec"));
  }
}

}  // namespace
