// The contouring work that grows with the plot: the automatic scale over a
// whole section (one pass each for the largest and smallest value), and
// conls installing its largest uniform table of 256 labelled levels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "deck/cards.h"
#include "contour/conls.h"
#include "contour/contyr.h"
#include "contour/scale.h"
#include "support/recording.h"

namespace {

using namespace kestrel;

void BM_Precon2(benchmark::State& state) {
  const int ni = static_cast<int>(state.range(0));
  const int nj = static_cast<int>(state.range(1));
  std::vector<float> f(static_cast<size_t>(ni) * static_cast<size_t>(nj));
  for (size_t k = 0; k < f.size(); ++k)
    f[k] = 1234.5f * std::sin(0.001f * static_cast<float>(k));
  for (auto _ : state) {
    float flo, fhi, finc, scale;
    precon2(flo, fhi, finc, scale, f.data(), ni, nj, 10);
    benchmark::DoNotOptimize(flo);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.size()));
}
// A typical section, and one of the largest record lengths (37056 points).
BENCHMARK(BM_Precon2)->Args({500, 500})->Args({100, 37056});

void BM_Conls256Levels(benchmark::State& state) {
  const Arbi arbi;
  Contyr contyr;
  const Pppp p{};
  for (auto _ : state) {
    ncarg::recording::reset();
    float finc = 1.0f, cmax, cmin;
    conls(arbi, contyr, -127.5f, 127.5f, finc, true, p, cmax, cmin);
    benchmark::DoNotOptimize(cmax);
  }
}
BENCHMARK(BM_Conls256Levels);

}  // namespace
BENCHMARK_MAIN();
