// The cost of one line through the layout engine, against layouts compiled
// once as the program keeps them.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "io/layout.h"

namespace {

using namespace kestrel;

// Builds the card-one layout on every pass, so this time includes compiling the format string;
// each benchmark below keeps its layout in a function-local static, built once, and times only the
// formatting or reading.
void BM_CompileCardOneLayout(benchmark::State& state) {
  for (auto _ : state) {
    Layout layout("(10X,5E10.0,1X,2I2,2I5,I1,2I2)");
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_CompileCardOneLayout);

void BM_WriteEchoLine(benchmark::State& state) {
  // One leading blank, then an 80A1 field for each of the card's 80 characters, as append_chars
  // adds them to the items.
  static const Layout kEcho("(' ',80A1)");
  const std::string card(80, 'X');
  for (auto _ : state) {
    Values items;
    append_chars(items, card);
    benchmark::DoNotOptimize(format_lines(kEcho, items));
  }
}
BENCHMARK(BM_WriteEchoLine);

void BM_WriteLevelLabel(benchmark::State& state) {
  static const Layout kLabel("(F8.3)");
  float v = 0.125f;
  // v steps by 0.25 after each call, so successive passes format different values instead of one
  // repeated number.
  for (auto _ : state) {
    benchmark::DoNotOptimize(format_buffer(kLabel, 10, {v}));
    v += 0.25f;
  }
}
BENCHMARK(BM_WriteLevelLabel);

void BM_WriteMeans(benchmark::State& state) {
  static const Layout kMeans(
      "(' ARITHMETIC MEAN',G12.4,:,/,'  GEOMETRIC MEAN',G12.4)");
  // Two values are given, so both G12.4 edits are used and both lines are written.
  for (auto _ : state)
    benchmark::DoNotOptimize(format_lines(kMeans, {273.15f, 0.0123f}));
}
BENCHMARK(BM_WriteMeans);

void BM_ReadCardOne(benchmark::State& state) {
  static const Layout kCard1("(10X,5E10.0,1X,2I2,2I5,I1,2I2)");
  // The card is built field by field to match kCard1: 10 skipped columns, five 10-column reals,
  // one blank, then integers of widths 2, 2, 5, 5, 1, 2 and 2, which makes 80 columns.
  const std::string card = std::string("CARD 1    ") + "       1.0" +
                           "       2.5" + "      -100" + "    1.0E-3" +
                           "       0.5" + " " + " 1" + " 2" + "  100" +
                           "   -5" + "1" + " 3" + " 4";
  std::array<float, 5> r;
  std::array<int, 7> n;
  // The targets are bound once, five reals then seven integers in the layout's field order, so
  // each pass times only read_fields.
  Targets t;
  for (float& x : r) t.push_back(into(x));
  for (int& x : n) t.push_back(into(x));
  for (auto _ : state) benchmark::DoNotOptimize(read_fields(kCard1, card, t));
}
BENCHMARK(BM_ReadCardOne);

}  // namespace

BENCHMARK_MAIN();
