// The CONPACK routines this program answers itself, against the library's
// own on the real library, on fields of closed and open lines, special
// values, a sub-array, a small line buffer and values exactly at the levels:
// - the line tracer CPTRCL: every polyline handed back, its points to the
//   bit, whether the lines are open or closed, the list the library keeps
//   in the integer workspace and the errors of a workspace too small; a
//   set-up the program never uses (smoothing) goes to the library;
// - the label placement's gradients CPCPAG: the gradient array, its mean
//   and spread to the bit, for linear, mirrored and logarithmic SETs, with
//   the remembered conversions and without;
// - the boxes of the labels placed, put into an area map for a field all
//   of whose boxes are near: the map CPLBAM makes, word for word, and its
//   rectangle round the plot when there is no label;
// - the placement of line labels by penalties CPPLPS, line by line: the
//   common blocks and the whole workspace it leaves, for labels at a fixed
//   angle, turned, and along the lines, texts changed and blanked by
//   CPCHLL, without the gradients, and a workspace that overflows.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/conpack_common.h"
#include "graphics/ncarg.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

extern "C" {
void cptrcl_(float* zdat, float* rwrk, int* iwrk, float* clvl, int* ijmp, int* irw1, int* irw2,
             int* nrwk);
void __real_cptrcl_(float* zdat, float* rwrk, int* iwrk, float* clvl, int* ijmp, int* irw1,
                    int* irw2, int* nrwk);
void cpcpag_(float* zdat, float* rwrk);
void __real_cpcpag_(float* zdat, float* rwrk);
void cpgrws_(float* rwrk, int* iows, int* lows, int* ierr);
void cplbam_(float* zdat, float* rwrk, int* iwrk, int* iama);
void cpplps_(float* rwrk, int* iptx, int* ipty, int* nxyc);
void __real_cpplps_(float* rwrk, int* iptx, int* ipty, int* nxyc);
void cppklb_(float* zdat, float* rwrk, int* iwrk);
void cpstls_(float* zdat, float* rwrk, int* iwrk);
void cpinlb_(float* zdat, float* rwrk, int* iwrk);
void cphllb_(float* zdat, float* rwrk, int* iwrk);
}

namespace kestrel {
namespace {

using namespace ncarg::conpack;

// What CPCHLL does to the labels about to be placed: nothing, as the
// library's own; or, for the "texts changed" cases, a longer text right of
// the middle (measured by PLCHHQ) and none on the lowest levels.
bool g_change_texts = false;

}  // namespace
}  // namespace kestrel

// CONPACK's call-back before and after each act on a line label.
extern "C" void cpchll_(int* iflg) {
  if (!kestrel::g_change_texts || *iflg != 1) return;
  const float value = ncarg::cpgetr("ZDV - Z DATA VALUE");
  if (value < -2.5f) {
    ncarg::cpsetc("CTM - CHARACTER TEMPORARY", " ");
  } else if (ncarg::cpgetr("LBX - LABEL X COORDINATE") > 20.f) {
    ncarg::cpsetc("CTM - CHARACTER TEMPORARY", "A LONGER TEXT");
  }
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
    {"wide cells", 400, 7, 400, 3.f, 0.3f, false, false, 100, 5000, 0.f},
    {"tall cells", 5, 300, 5, 3.f, 0.3f, false, false, 100, 5000, 0.f},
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
    out.push_back(static_cast<std::uint32_t>(word_i(kIocf)));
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

using Gradients = void (*)(float*, float*);

// The gradient array, the mean and the spread one CPCPAG leaves, as bits.
std::vector<std::uint32_t> gradients(Gradients routine, std::vector<float> z,
                                     std::vector<float> rwrk) {
  routine(z.data(), rwrk.data());
  std::vector<std::uint32_t> out;
  const int base = word_i(kIrws + 1), boxes = word_i(kIgrm) * word_i(kIgrn);
  for (int k = 0; k < boxes; ++k)
    out.push_back(std::bit_cast<std::uint32_t>(rwrk[static_cast<std::size_t>(base + k)]));
  out.push_back(std::bit_cast<std::uint32_t>(word_r(kGrav)));
  out.push_back(std::bit_cast<std::uint32_t>(word_r(kGrsd)));
  out.push_back(static_cast<std::uint32_t>(ncarg::nerro()));
  return out;
}

struct SetCase {
  float ul, ur, ub, ut;
  int lltype;
};

// Linear, mirrored in X and in Y, and logarithmic in both.
constexpr SetCase kSets[] = {
    {1.f, 100.f, 1.f, 100.f, 1},
    {100.f, 1.f, 1.f, 100.f, 1},
    {1.f, 100.f, 100.f, 1.f, 1},
    {1.f, 100.f, 1.f, 100.f, 4},
};

// 0 when the two agree on every case, SET and scope; otherwise 200 + the
// case's index.
int compare_gradients() {
  for (const SetCase& set : kSets) {
    ncarg::set(0.1f, 0.9f, 0.1f, 0.9f, set.ul, set.ur, set.ub, set.ut, set.lltype);
    for (std::size_t k = 0; k < std::size(kCases); ++k) {
      const TraceCase& c = kCases[k];
      std::vector<float> z = field(c);
      std::vector<float> rwrk(20000);
      std::vector<int> iwrk(5000);
      ncarg::cpsetr("SPV - SPECIAL VALUE", c.special ? kSpecial : 0.f);
      ncarg::cpsetr("XC1 - X COORDINATE AT INDEX 1", 1.f);
      ncarg::cpsetr("XCM - X COORDINATE AT INDEX M", 100.f);
      ncarg::cpsetr("YC1 - Y COORDINATE AT INDEX 1", 1.f);
      ncarg::cpsetr("YCN - Y COORDINATE AT INDEX N", 100.f);
      ncarg::cpseti("SET - DO-SET-CALL FLAG", 0);
      ncarg::cprect(z.data(), c.kzdt, c.m, c.n, rwrk.data(), static_cast<int>(rwrk.size()),
                    iwrk.data(), static_cast<int>(iwrk.size()));
      // The array's size, set as the label placement sets it before the call.
      word_i(kIgrm) = 32;
      word_i(kIgrn) = 30;
      int block = 2, length = 32 * 30, error = 0;
      cpgrws_(rwrk.data(), &block, &length, &error);
      if (error != 0) return 300;
      for (bool remembered : {false, true}) {
        const auto library = gradients(&__real_cpcpag_, z, rwrk);
        const auto ours = remembered ? [&] {
          const ncarg::FastConversions fast;
          return gradients(&cpcpag_, z, rwrk);
        }() : gradients(&cpcpag_, z, rwrk);
        if (library != ours) {
          std::fprintf(stderr, "gradients of %s differ (SET %d)\n", c.name, set.lltype);
          return 200 + static_cast<int>(k);
        }
      }
    }
  }
  return 0;
}

// 0 when the map of the boxes of every label placed is CPLBAM's, word for
// word, with labels and without; otherwise 40 + the label positioning.
int compare_label_maps() {
  const TraceCase& c = kCases[0];
  for (int positioning : {3, 2, 0}) {  // penalty scheme, regular, no labels
    std::vector<float> z = field(c);
    std::vector<float> rwrk(200000);
    std::vector<int> iwrk(20000);
    ncarg::cpseti("LLP - LINE LABEL POSITIONING", positioning);
    // No information label: it sits below the plot, near no field.
    ncarg::cpsetc("ILT - INFORMATION LABEL TEXT", " ");
    ncarg::cprect(z.data(), c.kzdt, c.m, c.n, rwrk.data(), static_cast<int>(rwrk.size()),
                  iwrk.data(), static_cast<int>(iwrk.size()));
    std::vector<int> library(100000), ours(100000);
    ncarg::arinam(library.data(), static_cast<int>(library.size()));
    cplbam_(z.data(), rwrk.data(), iwrk.data(), library.data());
    std::vector<ncarg::LabelBox> boxes = ncarg::label_boxes(rwrk.data()).value();
    if (positioning != 0 && boxes.size() < 4) return 50 + positioning;
    ncarg::arinam(ours.data(), static_cast<int>(ours.size()));
    ncarg::label_boxes_near_field(ours.data(), boxes);
    if (ncarg::nerro() != 0) return 60 + positioning;
    if (library != ours) {
      for (std::size_t k = 0; k < library.size(); ++k)
        if (library[k] != ours[k]) {
          std::printf("boxes %zu: word %zu: %d against %d\n", boxes.size(), k, library[k], ours[k]);
          break;
        }
      return 40 + positioning;
    }
  }
  return 0;
}

struct PenaltyCase {
  const char* name;
  int field;         // index into kCases
  int orientation;   // "LLO": at the angle "LLA" (0) or along the line (1)
  float angle;       // "LLA"
  bool no_gradient;  // "PW1" and "PW2" 0: no gradient, no interval
  bool change_texts;
  int rwrk;          // real workspace
  int overflow;      // "WSO": when it is full, 2 gives up quietly, 3 is an error
};

constexpr PenaltyCase kPenaltyCases[] = {
    {"fixed angle", 1, 0, 0.f, false, false, 30000, 1},
    {"along the lines", 1, 1, 0.f, false, false, 30000, 1},
    {"turned", 2, 0, 30.f, false, false, 30000, 1},
    {"short pieces", 4, 1, 0.f, false, false, 30000, 1},
    {"texts changed", 4, 1, 0.f, false, true, 30000, 1},
    {"no gradients", 7, 0, 0.f, true, false, 30000, 1},
    {"workspace full, quietly", 4, 1, 0.f, false, true, 1750, 2},
    {"workspace overflows", 4, 1, 0.f, false, true, 1750, 3},
};

// Everything a call of CPPLPS may change: the two common blocks, the
// workspace, the line's pointers and length, and the error.
struct PlacementState {
  std::vector<int> words;
  std::string texts;
  std::vector<float> rwrk;
  int irw1 = 0, irw2 = 0, nrwk = 0;

  static PlacementState take(const std::vector<float>& rwrk, int irw1, int irw2, int nrwk) {
    PlacementState s;
    s.words.resize(std::size(cpcom1_));
    for (std::size_t k = 0; k < s.words.size(); ++k) s.words[k] = cpcom1_[k].i;
    s.texts.assign(cpcom2_, sizeof cpcom2_);
    s.rwrk = rwrk;
    s.irw1 = irw1, s.irw2 = irw2, s.nrwk = nrwk;
    return s;
  }
  void restore(std::vector<float>& into) const {
    for (std::size_t k = 0; k < words.size(); ++k) cpcom1_[k].i = words[k];
    std::copy(texts.begin(), texts.end(), cpcom2_);
    into = rwrk;
  }
  bool operator==(const PlacementState& o) const {
    return words == o.words && texts == o.texts && irw1 == o.irw1 && irw2 == o.irw2 &&
           nrwk == o.nrwk && rwrk.size() == o.rwrk.size() &&
           std::equal(rwrk.begin(), rwrk.end(), o.rwrk.begin(),
                      [](float a, float b) { return std::bit_cast<std::uint32_t>(a) ==
                                                    std::bit_cast<std::uint32_t>(b); });
  }
};

// The labels placed before the lines', as CPPKLP places them: the levels'
// texts and sizes, the information label, the highs and lows; then the
// gradient array.
void labels_before_the_lines(std::vector<float>& z, std::vector<float>& rwrk,
                             std::vector<int>& iwrk) {
  cppklb_(z.data(), rwrk.data(), iwrk.data());
  cpstls_(z.data(), rwrk.data(), iwrk.data());
  word_i(kInil) = word_i(kNlbs) + 1;
  cpinlb_(z.data(), rwrk.data(), iwrk.data());
  word_i(kInhl) = word_i(kNlbs) + 1;
  cphllb_(z.data(), rwrk.data(), iwrk.data());
  word_i(kInll) = word_i(kNlbs) + 1;
  word_i(kIgrm) = 40;
  word_i(kIgrn) = 30;
  int block = 2, length = 40 * 30, error = 0;
  cpgrws_(rwrk.data(), &block, &length, &error);
  cpcpag_(z.data(), rwrk.data());
}

// Whether a line label was placed with a text CPCHLL changed: its level
// is then given as minus its extents' place in block 4.
bool some_text_changed(const std::vector<float>& rwrk) {
  for (int k = word_i(kInll); k <= word_i(kNlbs); ++k)
    if (rwrk[static_cast<std::size_t>(word_i(kIrws + 2) + 4 * (k - 1) + 3)] <= 0.f) return true;
  return false;
}

// 0 when the library's CPPLPS and this program's leave the same state after
// every line of every level (those without labels too: their texts are
// empty); otherwise 70 + the case's index (90 + when the overflow that
// should be an error is not, or another is; 100 + when no text was changed
// where it should be).
int compare_penalty_placement() {
  for (std::size_t k = 0; k < std::size(kPenaltyCases); ++k) {
    const PenaltyCase& pc = kPenaltyCases[k];
    const TraceCase& c = kCases[pc.field];
    std::vector<float> z = field(c);
    std::vector<float> rwrk(static_cast<std::size_t>(pc.rwrk));
    std::vector<int> iwrk(20000);
    ncarg::cpseti("RWC - REAL WORKSPACE FOR CONTOURS", c.buffer);
    ncarg::cpsetr("SPV - SPECIAL VALUE", c.special ? kSpecial : 0.f);
    ncarg::cpseti("LLP - LINE LABEL POSITIONING", 3);
    ncarg::cpseti("LLO - LINE LABEL ORIENTATION", pc.orientation);
    ncarg::cpsetr("LLA - LINE LABEL ANGLE", pc.angle);
    ncarg::cpsetr("PW1 - PENALTY WEIGHT 1", pc.no_gradient ? 0.f : 2.f);
    ncarg::cpsetr("PW2 - PENALTY WEIGHT 2", pc.no_gradient ? 0.f : 1.f);
    ncarg::cpseti("WSO - WORKSPACE OVERFLOW FLAG", pc.overflow);
    g_change_texts = pc.change_texts;
    ncarg::cprect(z.data(), c.kzdt, c.m, c.n, rwrk.data(), static_cast<int>(rwrk.size()),
                  iwrk.data(), static_cast<int>(iwrk.size()));
    labels_before_the_lines(z, rwrk, iwrk);
    const int nclv = word_i(kNclv);
    bool overflowed = false;
    for (int iclw = 1; iclw <= nclv && !overflowed; ++iclw) {
      word_i(kIclw) = iclw;
      word_i(kIclv) = word_i(kIclp + iclw - 1);
      float level = word_r(kClev + word_i(kIclv) - 1);
      int ijmp = 0, irw1 = 0, irw2 = 0, nrwk = 0;
      for (;;) {
        cptrcl_(z.data(), rwrk.data(), iwrk.data(), &level, &ijmp, &irw1, &irw2, &nrwk);
        if (ijmp == 0 || ncarg::nerro() != 0) break;
        const PlacementState before = PlacementState::take(rwrk, irw1, irw2, nrwk);
        __real_cpplps_(rwrk.data(), &irw1, &irw2, &nrwk);
        const int library_error = ncarg::nerro();
        if (library_error != 0) ncarg::errof();
        const PlacementState library = PlacementState::take(rwrk, irw1, irw2, nrwk);
        before.restore(rwrk);
        irw1 = before.irw1, irw2 = before.irw2, nrwk = before.nrwk;
        cpplps_(rwrk.data(), &irw1, &irw2, &nrwk);
        const int our_error = ncarg::nerro();
        if (our_error != 0) ncarg::errof();
        if (!(PlacementState::take(rwrk, irw1, irw2, nrwk) == library) ||
            our_error != library_error) {
          std::fprintf(stderr, "%s: placement differs at level %d\n", pc.name, iclw);
          return 70 + static_cast<int>(k);
        }
        if (our_error != 0) {
          overflowed = true;
          break;
        }
      }
    }
    if (overflowed != (pc.overflow == 3)) return 90 + static_cast<int>(k);
    if (pc.change_texts && !some_text_changed(rwrk)) return 100 + static_cast<int>(k);
  }
  g_change_texts = false;
  return 0;
}

// Runs `check` in a child with GKS open on a metafile; its status.
int in_library(int (*check)()) {
  testing::TempDir dir;
  static int (*current)() = nullptr;
  current = check;
  return testing::exit_status_in_child([] {
    if (std::freopen("messages", "w", stdout) == nullptr) ::_exit(3);
    ncarg::gopks(6, 0);
    ncarg::ngsetc("ME", "gmeta");
    ncarg::gopwk(1, 2, 1);
    ncarg::gacwk(1);
    ncarg::set(0.1f, 0.9f, 0.1f, 0.9f, 1.f, 100.f, 1.f, 100.f, 1);
    const int result = current();
    ncarg::clsgks();
    std::fflush(stdout);
    ::_exit(result);
  });
}

TEST(LineTracing, HandsBackTheLibrarysLinesToTheBit) {
  EXPECT_EQ(in_library(&compare_every_case), 0);
}

TEST(LabelGradients, AreTheLibrarysToTheBit) {
  EXPECT_EQ(in_library(&compare_gradients), 0);
}

TEST(PenaltyPlacement, PlacesTheLibrarysLabelsToTheBit) {
  EXPECT_EQ(in_library(&compare_penalty_placement), 0);
}

TEST(LabelBoxes, MakeTheMapCplbamMakes) {
  EXPECT_EQ(in_library(&compare_label_maps), 0);
}

}  // namespace
}  // namespace kestrel
