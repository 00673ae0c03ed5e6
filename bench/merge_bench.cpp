// Throughput of the output merge: the scan of an accumulated PostScript
// file for its page count (which reads the whole file on every run) and
// the copy of a metafile.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "output/putmeta.h"

namespace {

namespace fs = std::filesystem;

// A working directory of its own for the merge's fixed file names.
struct BenchDir {
  BenchDir() : old(fs::current_path()) {
    std::string t = (fs::temp_directory_path() / "kestrel-bench-XXXXXX").string();
    if (::mkdtemp(t.data()) == nullptr) std::abort();
    path = t;
    fs::current_path(path);
  }
  ~BenchDir() {
    fs::current_path(old);
    fs::remove_all(path);
  }
  fs::path old, path;
};

// A PostScript document of `pages` pages of 200 short drawing lines each,
// as workstation type 26 writes them.
void write_document(const char* name, int pages) {
  std::ofstream out(name, std::ios::binary);
  out << "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n%%EndProlog\n";
  for (int p = 1; p <= pages; ++p) {
    out << "%%Page: " << p << ' ' << p << '\n';
    for (int i = 0; i < 200; ++i) out << 1000 + i << ' ' << 2000 + i << " l\n";
    out << "showpage\n";
  }
  out << "%%Trailer\n%%Pages: " << pages << "\n%%EOF\n";
}

void BM_PostScriptMerge(benchmark::State& state) {
  BenchDir dir;
  const int old_pages = static_cast<int>(state.range(0));
  write_document("old", old_pages);
  write_document("gmeta", 3);
  setenv("NCAROUTPUT", "PS", 1);
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file("old", "aaasput", fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    if (kestrel::merge_output(kestrel::output_kind_from_environment()) != 0) state.SkipWithError("merge failed");
  }
  unsetenv("NCAROUTPUT");
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(fs::file_size("old")));
}
BENCHMARK(BM_PostScriptMerge)->Arg(100)->Arg(1000)->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void BM_MetafileMerge(benchmark::State& state) {
  BenchDir dir;
  const auto records = static_cast<std::size_t>(state.range(0));
  std::ofstream("gmeta", std::ios::binary)
      << std::string(records * 1440, 'm');
  unsetenv("NCAROUTPUT");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove("aaasput");
    state.ResumeTiming();
    if (kestrel::merge_output(kestrel::output_kind_from_environment()) != 0) state.SkipWithError("merge failed");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(records * 1440));
}
BENCHMARK(BM_MetafileMerge)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
