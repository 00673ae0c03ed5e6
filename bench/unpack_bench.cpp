// Unpacking speed: packed codes to values by density, beside a memcpy of the
// same number of floats, and the whole reader over a file of ~100 MB of
// density-2 records read from the page cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/binary64.h"
#include "records/bit_fields.h"
#include "records/getfld2.h"
#include "records/host.h"
#include "records/paccrn.h"
#include "records/recget.h"
#include "records/record_writer.h"

namespace {

using namespace kestrel;

// 1,048,576 values per pass in every benchmark of this file.
constexpr int64_t kValues = 1 << 20;

std::vector<int32_t> packed_codes(int nbits, int64_t n) {
  std::mt19937 rng(1);
  // At 31 bits or more the mask is held to 31 bits, so the shift never reaches 32; the densities
  // used give 2, 4, 8, 16 and 32 bits.
  const uint32_t mask = nbits >= 31 ? 0x7FFFFFFFu : (1u << nbits) - 1;
  std::vector<int32_t> codes(n);
  for (auto& c : codes) c = static_cast<int32_t>(rng() & mask);
  // f codes fit in one 32-bit word; the buffer is rounded up to whole pairs of words. With 4-bit
  // codes, f is 8 and (1,048,576 + 15) / 16 gives 65,536 pairs, 131,072 words, exactly n × 4 bits.
  const int64_t f = 32 / nbits;
  std::vector<int32_t> ipak(2 * ((n + 2 * f - 1) / (2 * f)));
  sbytesb(ipak.data(), codes.data(), nbits, n);
  return ipak;
}

// In place, as recup2 unpacks: codes and values share the destination.
void BM_Unpack(benchmark::State& state) {
  const int npack = static_cast<int>(state.range(0));
  // The density divides 64 bits: density 32 gives 2-bit codes, density 2 gives 32-bit codes.
  const int nbits = 64 / npack;
  const std::vector<int32_t> ipak = packed_codes(nbits, kValues);
  std::vector<float> g(kValues);
  for (auto _ : state) {
    // Declared inside the loop, so every call starts from the same two bounds.
    float lo = -1.5f, hi = 42.25f;
    // The same storage is passed as the float destination and as the int32 codes, the in-place use
    // the comment above describes.
    paccrn(g.data(), reinterpret_cast<int32_t*>(g.data()),
           const_cast<int32_t*>(ipak.data()), kValues, nbits, lo, hi, -1);
    benchmark::DoNotOptimize(g.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kValues);
  state.SetLabel("density " + std::to_string(npack) + ", " +
                 std::to_string(nbits) + "-bit codes");
}
BENCHMARK(BM_Unpack)->Arg(32)->Arg(16)->Arg(8)->Arg(4)->Arg(2);

// Density 1 is binary64 conversion, not codes.
void BM_Ieeeup(benchmark::State& state) {
  std::vector<int32_t> words(2 * kValues);
  std::mt19937 rng(2);
  std::uniform_real_distribution<double> dist(-1e6, 1e6);
  for (int64_t i = 0; i < kValues; ++i) {
    const double x = dist(rng);
    uint64_t b;
    std::memcpy(&b, &x, 8);
    // Each binary64 value becomes two 32-bit words, high half first.
    words[2 * i] = static_cast<int32_t>(b >> 32);
    words[2 * i + 1] = static_cast<int32_t>(b);
  }
  std::vector<float> g(kValues);
  for (auto _ : state) {
    ieeeup(kValues, g.data(), words.data());
    benchmark::DoNotOptimize(g.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kValues);
  state.SetLabel("density 1, binary64 words");
}

void BM_MemcpyFloats(benchmark::State& state) {
  std::vector<float> src(kValues, 1.0f), dst(kValues);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kValues * sizeof(float));
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_MemcpyFloats);

// The whole reader: getfld2 over every record of a ~100 MB file of density-2
// records of 18000 values (72 KB each), written once and read repeatedly.
void BM_ReadFileDensity2(benchmark::State& state) {
  check_host();
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("kestrel_bench_" + std::to_string(getpid()) + ".rec"))
          .string();
  // Density 2 stores 32-bit codes, 4 bytes each, so a record is 72,000 bytes and 1,390 of them
  // come to about 100 MB.
  constexpr int kLx = 18000;
  constexpr int kRecords = 1390;
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> dist(200.0, 320.0);
    std::vector<double> v(kLx);
    for (int r = 0; r < kRecords; ++r) {
      for (auto& x : v) x = dist(rng);
      // The step is the record's index r, so no two labels are alike.
      RecordLabel l{.kind = "GRID", .step = r, .name = "TEMP", .lx = kLx, .npack = 2};
      write_record(f, l, v);
    }
    std::fclose(f);
  }
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  units::reset_for_tests();
  units::connect_existing(kDataUnit, path, units::Form::Unformatted);
  // Static, so its 148,256 bytes (8 + 37,056 words) are not placed on the stack; the 37,056 passed
  // below is the room after the first 8 words.
  static int32_t ibuf[8 + 37056];
  std::vector<float> g(kLx);
  for (auto _ : state) {
    // Each pass rewinds to the first record and reads the whole file again.
    units::rewind(11);
    int n = 0;
    bool ok = true;
    // The four -1 keys leave every label key open, so every record qualifies; the loop ends at the
    // first fetch that is not Unpacked.
    while (getfld2(kDataUnit, g.data(), kLx, -1, -1, -1, -1, ibuf, 37056, ok) ==
           Fetch::Unpacked)
      ++n;
    // A count below kRecords means the reader stopped before the end of the file.
    if (n != kRecords) state.SkipWithError("records missing");
    benchmark::DoNotOptimize(g.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetItemsProcessed(state.iterations() * int64_t{kRecords} * kLx);
  units::reset_for_tests();
  std::remove(path.c_str());
}
// Real time, because the pass is file reading, whose waits CPU time would leave out.
BENCHMARK(BM_ReadFileDensity2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// BM_Ieeeup is registered here, after its definition, and runs in the same program as the others.
BENCHMARK(BM_Ieeeup);
BENCHMARK_MAIN();
