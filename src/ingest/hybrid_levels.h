// Hybrid sigma-pressure and sigma levels put on pressure levels. A model
// level k stands at the pressure a_k p0 + b_k ps of each column (ap_k + b_k
// ps when the first coefficient is a pressure; ptop + sigma_k (ps - ptop)
// for sigma levels); each column is interpolated linearly in log-pressure to
// pressure levels even in log-pressure, missing where a level lies below the
// column's lowest model level or above its highest.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ingest/netcdf_file.h"

namespace kestrel::ingest {

struct HybridTerms {
  std::vector<double> a, b;  // p = a p0 + b ps, in Pa
  double p0 = 100000;
  std::vector<double> ps;            // the surface pressure variable, whole, in Pa
  std::vector<std::string> ps_dims;  // its dimensions
  std::vector<std::size_t> ps_shape;
  std::string described;  // "hyam, hybm, PS" for notices
};

// Whether a coordinate variable holds hybrid or sigma model levels.
bool is_model_level(const NetcdfFile& f, int coordinate);

// The terms of the levels from CF formula_terms, from the A_var, B_var,
// P0_var and PS_var attributes model files write, or from variables named
// hyam, hybm, P0 and PS; nullopt when the file does not hold them. A p0
// that is named but absent is taken as 1000 hPa, said in `notices`.
std::optional<HybridTerms> hybrid_terms(const NetcdfFile& f, int coordinate,
                                        std::vector<std::string>& notices);

// The pressure levels (hPa, increasing) the columns go to: from the highest
// model level to the lowest at the surface pressure p0, as many even in
// log-pressure as keep the finest step of the model levels there.
std::vector<double> pressure_levels(const HybridTerms& t);

// One column: `values` at the model levels whose pressures (Pa) are
// `pressures`, to `levels` (hPa); NaN outside the column.
std::vector<double> column_on_levels(const std::vector<double>& values,
                                     const std::vector<double>& pressures,
                                     const std::vector<double>& levels);

// A hyperslab read in file order (`count` values along each dimension from
// `start`) with its dimension `kl` of model levels put on `levels`, column by
// column; `ps_at` names, for each dimension of the surface pressure, the
// hyperslab's dimension it runs along.
std::vector<double> hyperslab_on_levels(const std::vector<double>& raw,
                                        const std::vector<std::size_t>& start,
                                        const std::vector<std::size_t>& count, std::size_t kl,
                                        const std::vector<std::size_t>& ps_at,
                                        const HybridTerms& t, const std::vector<double>& levels);

}  // namespace kestrel::ingest
