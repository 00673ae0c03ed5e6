// CONPACK's line tracer as this program answers it, against the library's
// own CPTRCL on the real library: every polyline handed back, its points to
// the bit, whether the lines are open or closed, the list the library keeps
// in the integer workspace and the errors of a workspace too small, on
// fields of closed and open lines, special values, a sub-array, a small
// line buffer and values exactly at the levels. A set-up the program never
// uses (smoothing) goes to the library.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/ncarg.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

extern "C" {
void cptrcl_(float* zdat, float* rwrk, int* iwrk, float* clvl, int* ijmp, int* irw1, int* irw2,
             int* nrwk);
void __real_cptrcl_(float* zdat, float* rwrk, int* iwrk, float* clvl, int* ijmp, int* irw1,
                    int* irw2, int* nrwk);
// CONPACK's common block of numbers; word 3168 is IOCF, 1 while the lines
// handed back are closed.
extern int cpcom1_[];
}

namespace kestrel {
namespace {

using Tracer = void (*)(float*, float*, int*, float*, int*, int*, int*, int*);

struct TraceCase {
  const char* name;
  int m, n;          // the part contoured
  int kzdt;          // first dimension of the array (> m: a sub-array)
  float waves;       // along each axis
  float noise;       // added, in units of the level step
  bool integral;     // values rounded to whole steps: points exactly at levels
  bool special;      // some points the special value
  int buffer;        // "RWC": points in the line buffer
  int liwk;          // integer workspace
  float smoothing;   // "T2D": not the program's; the library's own answers
};

constexpr TraceCase kCases[] = {
    {"closed lines", 60, 40, 60, 6.f, 0.f, false, false, 100, 5000, 0.f},
    {"noisy", 50, 45, 50, 2.f, 0.8f, false, false, 100, 5000, 0.f},
    {"special values", 40, 30, 40, 3.f, 0.3f, false, true, 100, 5000, 0.f},
    {"sub-array", 30, 20, 47, 4.f, 0.2f, false, false, 100, 5000, 0.f},
    {"small buffer", 40, 40, 40, 3.f, 0.f, false, false, 5, 5000, 0.f},
    {"values at levels", 25, 25, 25, 2.f, 0.5f, true, false, 100, 5000, 0.f},
    {"two by two", 2, 2, 2, 0.3f, 0.f, false, false, 100, 5000, 0.f},
    {"list overflows", 80, 60, 80, 12.f, 0.f, false, false, 100, 160, 0.f},
    {"smoothed", 30, 30, 30, 2.f, 0.f, false, false, 100, 5000, 2.5f},
};

constexpr float kSpecial = -999.f;

std::vector<float> field(const TraceCase& c) {
  std::vector<float> z(static_cast<std::size_t>(c.kzdt) * c.n, 12345.f);
  std::uint32_t seed = 2463534242u;
  auto noise = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<float>(seed % 2001) / 1000.f - 1.f;
  };
  for (int j = 0; j < c.n; ++j) {
    for (int i = 0; i < c.m; ++i) {
      const float x = static_cast<float>(i) / static_cast<float>(c.m) * c.waves;
      const float y = static_cast<float>(j) / static_cast<float>(c.n) * c.waves;
      float v = 4.f * std::sin(6.2831853f * x) * std::cos(6.2831853f * y) + c.noise * noise();
      if (c.integral) v = std::round(v);
      if (c.special && (i * 7 + j * 3) % 23 == 0) v = kSpecial;
      z[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * c.kzdt] = v;
    }
  }
  return z;
}

// Everything one level's tracing hands back, as bits: for each polyline its
// length, IOCF and points; then the error and the integer workspace.
std::vector<std::uint32_t> trace(Tracer tracer, std::vector<float> z, std::vector<float> rwrk,
                                 std::vector<int> iwrk, float level) {
  std::vector<std::uint32_t> out;
  int ijmp = 0, irw1 = 0, irw2 = 0, nrwk = 0;
  for (int guard = 0; guard < 100000; ++guard) {
    tracer(z.data(), rwrk.data(), iwrk.data(), &level, &ijmp, &irw1, &irw2, &nrwk);
    if (ijmp == 0) break;
    out.push_back(static_cast<std::uint32_t>(nrwk));
    out.push_back(static_cast<std::uint32_t>(cpcom1_[3168]));
    for (int k = 0; k < nrwk; ++k) {
      out.push_back(std::bit_cast<std::uint32_t>(rwrk[static_cast<std::size_t>(irw1 + k)]));
      out.push_back(std::bit_cast<std::uint32_t>(rwrk[static_cast<std::size_t>(irw2 + k)]));
    }
  }
  out.push_back(static_cast<std::uint32_t>(ncarg::nerro()));
  if (ncarg::nerro() != 0) ncarg::errof();
  for (int v : iwrk) out.push_back(static_cast<std::uint32_t>(v));
  return out;
}

// 0 when the two tracers agree on every level of every case; otherwise
// 100 + the case's index.
int compare_every_case() {
  ncarg::entsr(1);
  for (std::size_t k = 0; k < std::size(kCases); ++k) {
    const TraceCase& c = kCases[k];
    std::vector<float> z = field(c);
    std::vector<float> rwrk(20000);
    std::vector<int> iwrk(static_cast<std::size_t>(c.liwk));
    ncarg::cpseti("RWC - REAL WORKSPACE FOR CONTOURS", c.buffer);
    ncarg::cpsetr("SPV - SPECIAL VALUE", c.special ? kSpecial : 0.f);
    ncarg::cpsetr("T2D - TENSION ON 2D SMOOTHER", c.smoothing);
    ncarg::cprect(z.data(), c.kzdt, c.m, c.n, rwrk.data(), static_cast<int>(rwrk.size()),
                  iwrk.data(), static_cast<int>(iwrk.size()));
    for (float level = -4.f; level <= 4.f; level += 0.5f) {
      const auto library = trace(&__real_cptrcl_, z, rwrk, iwrk, level);
      const auto ours = trace(&cptrcl_, z, rwrk, iwrk, level);
      if (library != ours) {
        std::fprintf(stderr, "%s differs at level %g\n", c.name, static_cast<double>(level));
        return 100 + static_cast<int>(k);
      }
    }
  }
  return 0;
}

TEST(LineTracing, HandsBackTheLibrarysLinesToTheBit) {
  testing::TempDir dir;
  const int status = testing::exit_status_in_child([] {
    if (std::freopen("messages", "w", stdout) == nullptr) ::_exit(3);
    ncarg::gopks(6, 0);
    ncarg::ngsetc("ME", "gmeta");
    ncarg::gopwk(1, 2, 1);
    ncarg::gacwk(1);
    ncarg::set(0.1f, 0.9f, 0.1f, 0.9f, 1.f, 100.f, 1.f, 100.f, 1);
    const int result = compare_every_case();
    ncarg::clsgks();
    std::fflush(stdout);
    ::_exit(result);
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace kestrel
