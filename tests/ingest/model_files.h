// The small model file of each format the converter tests read, what it
// holds, and how its converter is run: so that one table of cases can put
// the same check to a GRIB file and a netCDF file.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "ingest/grib_fixture.h"
#include "ingest/netcdf_fixture.h"

namespace kestrel::testing {

// What the dump of a missing point shows: the special value in binary32.
constexpr double kMissing = 9.99999968e+37;

// ---- model.grb --------------------------------------------------------------
// 4 longitudes 0 to 270 by 90 and 3 latitudes 30, 0, -30 (rows from the
// north); a field is base + 10 j + i at column i, row j.
constexpr long kGribNi = 4, kGribNj = 3;

inline std::vector<double> grib_field(double base) {
  std::vector<double> v;
  for (long j = 0; j < kGribNj; ++j)
    for (long i = 0; i < kGribNi; ++i) v.push_back(base + 10.0 * j + i);
  return v;
}

// The pressures of t, in hPa, as the file does not order them.
constexpr double kGribLevels[] = {200, 500, 850, 1000};

// t at 850, 500, 1000 and 200 hPa (base the level); u at 500 (base -5); z
// at 300 hPa at steps 12, 0 and 6 (base 100 step); r at 500 and 850 hPa
// with a bitmap, one point (i=2, j=1) missing at 500.
inline void write_grib_model(const std::string& path) {
  std::vector<GribField> f;
  for (long level : {850, 500, 1000, 200}) f.push_back({"t", level, 0, grib_field(level)});
  f.push_back({"u", 500, 0, grib_field(-5)});
  for (long step : {12, 0, 6}) f.push_back({"z", 300, step, grib_field(100.0 * step)});
  std::vector<double> holes = grib_field(0);
  holes[1 * kGribNi + 2] = 9999;
  f.push_back({"r", 500, 0, holes, true});
  f.push_back({"r", 850, 0, grib_field(0), true});
  write_grib(path, kGribNi, kGribNj, f);
}

// ---- model.nc ----------------------------------------------------------------
constexpr float kFill = -999.f;

// T(time, lev, lat, lon) = 1000 t + 100 l + 10 y + x over the indices.
inline float netcdf_value(std::size_t t, std::size_t l, std::size_t y, std::size_t x) {
  return static_cast<float>(1000 * t + 100 * l + 10 * y + x);
}

inline std::vector<float> netcdf_grid(std::size_t nt, std::size_t nl, std::size_t ny,
                                      std::size_t nx) {
  std::vector<float> v;
  for (std::size_t t = 0; t < nt; ++t)
    for (std::size_t l = 0; l < nl; ++l)
      for (std::size_t y = 0; y < ny; ++y)
        for (std::size_t x = 0; x < nx; ++x) v.push_back(netcdf_value(t, l, y, x));
  return v;
}

inline void write_netcdf_model(const std::string& path) {
  std::vector<float> w = netcdf_grid(1, 1, 4, 5);
  for (float& v : w) v += 0.25f;
  std::vector<float> m = netcdf_grid(1, 1, 4, 5);
  m[1 * 5 + 2] = kFill;
  m[3 * 5 + 4] = kFill;
  std::vector<float> ranged = netcdf_grid(1, 1, 4, 5);  // valid_range 0 to 40
  ranged[0] = -5, ranged[7] = 50;
  std::vector<float> marked = netcdf_grid(1, 1, 4, 5);  // missing_value 77, and a NaN
  marked[3] = 77, marked[12] = NAN;
  std::vector<float> holed;  // H(depth, lon) = 2 depth + lon, missing at depth 1, lon 0
  for (double depth : {0.0, 1.0, 3.0})
    for (int x = 0; x < 5; ++x)
      holed.push_back(depth == 1 && x == 0 ? kFill : float(2 * depth + x));
  std::vector<float> big = netcdf_grid(1, 1, 4, 5);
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
                {"plev", {100, 500, 1000}, "pressure", "hPa"},
                {"zc", {0, 50000, 100000}, "Depth (T grid)", "centimeters"},
                {"pa", {10000, 55000, 100000}, "pressure", "Pa"},
                {"hm", {0, 10000, 20000}, "height", "m"}},
               {{"T",
                 {"time", "lev", "lat", "lon"},
                 netcdf_grid(2, 3, 4, 5),
                 std::nullopt,
                 "Temperature",
                 "K"},
                {"Z", {"lev", "lat", "lon"}, netcdf_grid(1, 3, 4, 5), std::nullopt, "", ""},
                {"W", {"lat", "lon"}, w, std::nullopt, "", ""},
                {"S", {"one", "lat"}, netcdf_grid(1, 1, 1, 4), std::nullopt, "", ""},
                {"P", {"lat"}, netcdf_grid(1, 1, 1, 4), std::nullopt, "", ""},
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

// ---- The formats ---------------------------------------------------------------
struct Format {
  const char* name;     // in the names of the cases
  const char* command;  // the converter
  // Options under which the values come out as the file holds them:
  // unpacked, and (the GRIB model's levels are uneven) not regridded.
  const char* as_held;
  void (*write)();  // the model file and the format's other inputs, here
};

// model.grb, and single messages of ecCodes samples of grids no section
// can be cut from: reduced.grb, spectral.grb, rotated.grb.
inline void write_grib_inputs() {
  write_grib_model("model.grb");
  write_sample("reduced.grb", "reduced_gg_pl_32_grib2");
  write_sample("spectral.grb", "sh_pl_grib2");
  write_sample("rotated.grb", "reduced_rotated_gg_pl_32_grib2");
}

inline void write_netcdf_inputs() { write_netcdf_model("model.nc"); }

inline const Format kGrib{"grib", "from-grib", "--no-regrid --npack 1", write_grib_inputs};
inline const Format kNetcdf{"netcdf", "from-netcdf", "--npack 1", write_netcdf_inputs};

}  // namespace kestrel::testing
