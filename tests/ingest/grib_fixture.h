// Small GRIB 2 files written with ecCodes from its own samples.
#pragma once

#include <eccodes.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel::testing {

struct GribField {
  std::string short_name = "t";
  long level = 500;
  long step = 0;
  std::vector<double> values;  // Ni * Nj, rows of Ni from the north
  bool bitmap = false;         // values equal to 9999 are missing
};

// A regular latitude-longitude grid of `ni` longitudes from 0 by 90 degrees
// and `nj` latitudes from 60 south... written north to south, as models do.
inline void write_grib(const std::string& path, long ni, long nj,
                       const std::vector<GribField>& fields) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + path);
  for (const GribField& f : fields) {
    codes_handle* h = codes_grib_handle_new_from_samples(nullptr, "regular_ll_pl_grib2");
    if (!h) throw std::runtime_error("no regular_ll_pl_grib2 sample");
    codes_set_long(h, "Ni", ni);
    codes_set_long(h, "Nj", nj);
    codes_set_double(h, "latitudeOfFirstGridPointInDegrees", 30.0 * (nj - 1) / 2);
    codes_set_double(h, "longitudeOfFirstGridPointInDegrees", 0);
    codes_set_double(h, "latitudeOfLastGridPointInDegrees", -30.0 * (nj - 1) / 2);
    codes_set_double(h, "longitudeOfLastGridPointInDegrees", 90.0 * (ni - 1));
    codes_set_double(h, "iDirectionIncrementInDegrees", 90);
    codes_set_double(h, "jDirectionIncrementInDegrees", 30);
    codes_set_string(h, "typeOfLevel", "isobaricInhPa", nullptr);
    codes_set_long(h, "level", f.level);
    codes_set_long(h, "step", f.step);
    size_t len = f.short_name.size();
    codes_set_string(h, "shortName", f.short_name.c_str(), &len);
    if (f.bitmap) {
      codes_set_double(h, "missingValue", 9999);
      codes_set_long(h, "bitmapPresent", 1);
    }
    // 24 bits keep small whole numbers exact.
    codes_set_long(h, "bitsPerValue", 24);
    if (codes_set_double_array(h, "values", f.values.data(), f.values.size()) != 0)
      throw std::runtime_error("cannot set the values");
    const void* msg = nullptr;
    size_t size = 0;
    codes_get_message(h, &msg, &size);
    std::fwrite(msg, 1, size, out);
    codes_handle_delete(h);
  }
  std::fclose(out);
}

// One message of an ecCodes sample as it is (a reduced or spectral grid).
inline void write_sample(const std::string& path, const char* sample) {
  codes_handle* h = codes_grib_handle_new_from_samples(nullptr, sample);
  if (!h) throw std::runtime_error(std::string("no sample ") + sample);
  const void* msg = nullptr;
  size_t size = 0;
  codes_get_message(h, &msg, &size);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(msg, 1, size, out);
  std::fclose(out);
  codes_handle_delete(h);
}

}  // namespace kestrel::testing
