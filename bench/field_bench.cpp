// Field preparation on a section of 4,000,000 values (2,000 records of
// 2,000 points): the transposition against memcpy of the same bytes, and
// the whole preparation from a data file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/field.h"
#include "driver/plot.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/record_writer.h"

namespace {

constexpr int kRecords = 2000;
constexpr int kPoints = 2000;
constexpr std::size_t kValues = static_cast<std::size_t>(kRecords) * kPoints;
constexpr int64_t kBytes = static_cast<int64_t>(kValues * sizeof(float));

// The store of the benchmark's run.
kestrel::Blanck blanck;

void fill_store() {
  for (std::size_t k = 0; k < kValues; ++k) blanck.g[k] = static_cast<float>(k % 1000);
}

void BM_Memcpy(benchmark::State& state) {
  fill_store();
  for (auto _ : state) {
    std::memcpy(blanck.f, blanck.g, kValues * sizeof(float));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// Best of a few runs of `body`, in seconds.
template <class F>
double best_seconds(F body) {
  double best = 1e30;
  for (int k = 0; k < 5; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    benchmark::ClobberMemory();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    best = std::min(best, d.count());
  }
  return best;
}

// Counter rate_vs_memcpy: the transposition's rate over memcpy's for the
// same bytes (the target is 0.25 or more).
void BM_TransposeSection(benchmark::State& state) {
  fill_store();
  auto copy = [] { std::memcpy(blanck.f, blanck.g, kValues * sizeof(float)); };
  auto transpose = [] { kestrel::transpose_section(blanck.g, blanck.f, kRecords, kPoints); };
  for (auto _ : state) {
    transpose();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  state.counters["rate_vs_memcpy"] = best_seconds(copy) / best_seconds(transpose);
}
BENCHMARK(BM_TransposeSection)->Unit(benchmark::kMillisecond);

// The unblocked loop, for comparison.
void BM_TransposeNaive(benchmark::State& state) {
  fill_store();
  for (auto _ : state) {
    const float* g = blanck.g;
    float* f = blanck.f;
    for (std::size_t j = 0; j < kRecords; ++j)
      for (std::size_t i = 0; i < kPoints; ++i) f[j + i * kRecords] = g[j * kPoints + i];
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_TransposeNaive)->Unit(benchmark::kMillisecond);

// The whole preparation: read and unpack 2,000 records (density 8), check,
// transpose and scale.
void BM_PrepareField(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "kestrel-field-bench";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "data").string();
  {
    kestrel::RecordLabel label{.kind = "GRID", .name = "TEMP", .lx = kPoints,
                               .ly = 1, .npack = 8};
    std::vector<double> row(kPoints);
    for (int i = 0; i < kPoints; ++i) row[static_cast<std::size_t>(i)] = i % 97;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (int j = 0; j < kRecords; ++j) kestrel::write_record(out, label, row);
    std::fclose(out);
  }
  kestrel::units::connect(kestrel::kListingUnit, (dir / "listing").string(), kestrel::units::Form::Formatted);
  kestrel::units::connect(kestrel::kDataUnit, path, kestrel::units::Form::Unformatted);
  kestrel::Card1 c1;
  c1.scale = 1;
  kestrel::Icom icom{};
  kestrel::LabelWords last_label{};
  for (auto _ : state) {
    const kestrel::Section s = kestrel::prepare_field(c1, blanck, icom, last_label);
    benchmark::DoNotOptimize(s.f[0]);
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  kestrel::units::close_all();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrepareField)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
