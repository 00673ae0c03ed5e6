// Throughput of the numbered units: text lines (the card deck and listing)
// and framed big-endian records (the labelled record file).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/record_framing.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrel;

// The process id in the name keeps two concurrent runs from sharing a scratch file.
fs::path scratch(const char* name) {
  return fs::temp_directory_path() /
         (std::string("kestrel-bench-") + std::to_string(::getpid()) + "-" +
          name);
}

void BM_ReadLines(benchmark::State& state) {
  const fs::path file = scratch("lines");
  {
    std::ofstream out(file);
    const std::string card(80, 'x');
    // 100,000 lines of 80 characters plus a newline: 81 bytes each, the figure SetBytesProcessed
    // uses.
    for (int i = 0; i < 100000; ++i) out << card << '\n';
  }
  units::reset_for_tests();
  units::connect(20, file, units::Form::Formatted);
  std::string line;
  int64_t lines = 0;
  for (auto _ : state) {
    // Each pass rewinds and reads to the end of the file; lines accumulates over all passes, so
    // the items reported are the total read.
    units::rewind(20);
    while (units::read_line(20, line) == units::Status::Ok) ++lines;
  }
  state.SetItemsProcessed(lines);
  state.SetBytesProcessed(lines * 81);
  units::reset_for_tests();
  fs::remove(file);
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);

// Records of `words` 32-bit words, as the driver reads one data row each.
void BM_ReadRecords(benchmark::State& state) {
  const auto words = static_cast<uint32_t>(state.range(0));
  const fs::path file = scratch("records");
  {
    std::ofstream out(file, std::ios::binary);
    const uint32_t bytes = words * 4;
    // The length is written big-endian, highest byte first: with 8 words, bytes is 32 and the
    // marker is {0, 0, 0, 32}.
    const char len[4] = {char(bytes >> 24), char(bytes >> 16),
                         char(bytes >> 8), char(bytes)};
    const std::string body(bytes, '\x01');
    // Each record is framed by the same 4-byte length before and after its body: the first write
    // and the body, then, after the comma, the trailing marker.
    for (int i = 0; i < 1000; ++i) out.write(len, 4) << body, out.write(len, 4);
  }
  units::reset_for_tests();
  units::connect(kDataUnit, file, units::Form::Unformatted);
  // buf holds exactly one record of words 32-bit values.
  std::vector<int32_t> buf(words);
  int64_t records = 0;
  for (auto _ : state) {
    units::rewind(11);
    int64_t len = words;
    while (read_record(kDataUnit, buf.data(), len)) ++records;
  }
  state.SetItemsProcessed(records);
  // Only the record bodies count: the 8 bytes of framing per record are left out.
  state.SetBytesProcessed(records * words * 4);
  units::reset_for_tests();
  fs::remove(file);
}
BENCHMARK(BM_ReadRecords)->Arg(8)->Arg(1000)->Arg(37056)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
