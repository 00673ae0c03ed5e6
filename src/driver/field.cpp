#include "driver/field.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <xmmintrin.h>

#include "contour/scale.h"
#include "contour/special_value.h"
#include "driver/plot.h"
#include "io/layout.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/getfld2.h"
#include "records/recget.h"
#include "run/end_hints.h"
#include "run/termination.h"

namespace kestrel {

Section prepare_field(Card1& c1, Blanck& blanck, Icom& icom, LabelWords& last_label) {
  const SectionShape shape = read_records(blanck, icom, last_label);
  transpose_section(blanck.g, blanck.f, shape.nt, shape.lx);
  const Section s{blanck.f, shape.nt, shape.lx};
  if (c1.scale == 0) choose_automatic_scale(c1, s);
  scale_section(s, c1.scale);
  return s;
}

// ---- The records of the data file into the store G ----------------------------------

namespace {

const Layout kDensityWarning(
    "(/,' *** WARNING: PACKING DENSITY = ',I4,' ***',/)");

// Label words, 0-based.
constexpr std::size_t kWordLx = 4, kWordLy = 5, kWordNpack = 7;

LabelWords current_label(const Icom& icom) {
  LabelWords label;
  std::memcpy(label.data(), icom.ibuf, sizeof label);
  return label;
}

void warn_density(const LabelWords& label) {
  if (label[kWordNpack] <= 0) write(kListingUnit, kDensityWarning, {label[kWordNpack]});
}

// The store has no room for the record after `rows` records of `lx` values.
[[noreturn]] void store_full(long long rows, long long lx) {
  note_full_section_store(rows, lx);
  pxit(End::SectionStoreFull);
}

// The first record fixes LX. An empty row counts as no single row, so no
// section is ever empty.
int read_first_record(Blanck& blanck, Icom& icom, LabelWords& last_label) {
  const RecordRead r = read_next_record(icom, blanck.g, kStoreSize);
  if (r == RecordRead::End) pxit(End::NoRecord);
  const auto label = current_label(icom);
  if (label[kWordLy] != 1 || label[kWordLx] < 1) pxit(End::FirstRecordNotARow);
  if (r == RecordRead::NoRoom) store_full(0, label[kWordLx]);
  warn_density(label);
  last_label = label;
  return label[kWordLx];
}

// A later record at G(next+1); false at the end of the file.
bool read_later_record(Blanck& blanck, Icom& icom, LabelWords& last_label, std::size_t next,
                       int lx) {
  const RecordRead r = read_next_record(icom, blanck.g + next, kStoreSize - next);
  if (r == RecordRead::End) return false;
  const auto label = current_label(icom);
  if (label[kWordLx] != lx || label[kWordLy] != 1) pxit(End::RecordUnlikeFirst);
  if (r == RecordRead::NoRoom) store_full(static_cast<long long>(next) / lx, lx);
  warn_density(label);
  last_label = label;
  return true;
}

}  // namespace

SectionShape read_records(Blanck& blanck, Icom& icom, LabelWords& last_label) {
  // Every plot reads the data file from its start.
  units::rewind(kDataUnit);
  SectionShape s;
  s.lx = read_first_record(blanck, icom, last_label);
  s.nt = 1;
  // Signed: a first record may claim a row longer than the whole store
  // (a text kind unpacks to 10 values whatever its LX says).
  const int64_t store = static_cast<int64_t>(kStoreSize);
  int64_t next = s.lx;  // values of G in use
  for (;;) {
    // Room for one more row is required before the attempt, whether or
    // not the file holds a further record.
    if (store - (next + 1) < s.lx) store_full(s.nt, s.lx);
    if (!read_later_record(blanck, icom, last_label, static_cast<std::size_t>(next), s.lx)) break;
    ++s.nt;
    next += s.lx;
  }
  return s;
}

// ---- The next record, whatever its label --------------------------------------------

RecordRead read_next_record(Icom& icom, float* g, std::size_t room) {
  constexpr int32_t kAny = -1;
  bool ok = false;
  const Fetch f = getfld2(kDataUnit, g, static_cast<int64_t>(room), kAny, kAny,
                          kAny, kAny, icom.ibuf, kMaxx, ok);
  switch (f) {
    case Fetch::Unpacked:
      return RecordRead::Ok;
    case Fetch::NoRoom:
      return RecordRead::NoRoom;
    case Fetch::NotFound:
      break;
  }
  return RecordRead::End;
}

// ---- The store G turned into the section F ------------------------------------------

namespace {

// Tiles of 128 x 128 values: a tile of G and one of F (64 KB each) stay in
// the second-level cache while every cache line of both is used in full.
// (Measured on the 2,000 x 2,000 section: 128 and 256 run at about half
// memcpy's rate, 16 to 64 at a third.)
constexpr std::size_t kTile = 128;

// F(j..j+3, i..i+3) from G(j..j+3, i..i+3): four rows of G in, four columns
// of F out.
inline void transpose4x4(const float* g, std::size_t m, float* f, std::size_t n) {
#ifdef KESTREL_TRANSPOSE_SSE
  __m128 r0 = _mm_loadu_ps(g);
  __m128 r1 = _mm_loadu_ps(g + m);
  __m128 r2 = _mm_loadu_ps(g + 2 * m);
  __m128 r3 = _mm_loadu_ps(g + 3 * m);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  _mm_storeu_ps(f, r0);
  _mm_storeu_ps(f + n, r1);
  _mm_storeu_ps(f + 2 * n, r2);
  _mm_storeu_ps(f + 3 * n, r3);
#else
  for (std::size_t a = 0; a < 4; ++a)
    for (std::size_t b = 0; b < 4; ++b) f[a + b * n] = g[a * m + b];
#endif
}

// One tile: records j0..j1-1, points i0..i1-1; the 4 x 4 blocks first, the
// ragged edges value by value.
void transpose_tile(const float* g, float* f, std::size_t n, std::size_t m,
                    std::size_t j0, std::size_t j1, std::size_t i0, std::size_t i1) {
  const std::size_t j4 = j0 + (j1 - j0) / 4 * 4;
  const std::size_t i4 = i0 + (i1 - i0) / 4 * 4;
  for (std::size_t j = j0; j < j4; j += 4)
    for (std::size_t i = i0; i < i4; i += 4) transpose4x4(g + j * m + i, m, f + j + i * n, n);
  for (std::size_t j = j0; j < j1; ++j)
    for (std::size_t i = (j < j4 ? i4 : i0); i < i1; ++i) f[j + i * n] = g[j * m + i];
}

}  // namespace

void transpose_section(const float* g, float* f, int nt, int lx) {
  const auto n = static_cast<std::size_t>(nt);
  const auto m = static_cast<std::size_t>(lx);
  for (std::size_t i0 = 0; i0 < m; i0 += kTile)
    for (std::size_t j0 = 0; j0 < n; j0 += kTile)
      transpose_tile(g, f, n, m, j0, std::min(n, j0 + kTile), i0, std::min(m, i0 + kTile));
}

// ---- Sums and searches over the data values -----------------------------------------

namespace {

// The sum of f(value) over the data values of the block, and their count.
// A single-precision running sum stops growing once it reaches 2^24 times a
// value, and the store holds 18.5 million values: the sum is kept in double.
template <class F>
double sum_of_data(const float* a, int rows, int cols, int ni, long& count, F f) {
  double sum = 0;
  count = 0;
  for (int j = 0; j < cols; ++j) {
    const float* col = a + static_cast<long>(j) * ni;
    for (int i = 0; i < rows; ++i) {
      if (!is_data(col[i])) continue;
      sum += f(col[i]);
      ++count;
    }
  }
  return sum;
}

}  // namespace

float amean2(const float* a, int ni, int nj, int ioff, int joff) {
  const int rows = ni - ioff, cols = nj - joff;
  if (rows <= 0 || cols <= 0) return 0.0f;
  long count = 0;
  const double sum = sum_of_data(a, rows, cols, ni, count,
                                 [](float v) { return static_cast<double>(v); });
  return count == 0 ? 0.0f : static_cast<float>(sum / static_cast<double>(count));
}

float gmean2(const float* a, int ni, int nj, int ioff, int joff) {
  const int rows = ni - ioff, cols = nj - joff;
  if (rows <= 0 || cols <= 0) return 0.0f;
  long count = 0;
  const double sum = sum_of_data(a, rows, cols, ni, count, [](float v) {
    return std::log(static_cast<double>(v));
  });
  if (count == 0) return 0.0f;
  return static_cast<float>(std::exp(sum / static_cast<double>(count)));
}

int ismin(int n, const float* a, int inc) {
  if (n <= 0) return 0;
  if (inc <= 0) inc = 1;  // a step of 0 or less would never reach N
  long best = 1;
  for (long k = 1L + inc; k <= n; k += inc)
    if (a[k - 1] < a[best - 1]) best = k;
  return static_cast<int>(best);
}

// ---- The section's scale ------------------------------------------------------------

namespace {

const Layout kMeans("(' ARITHMETIC MEAN',G12.4,:,/,'  GEOMETRIC MEAN',G12.4)");

constexpr int kAimedIntervals = 10;

}  // namespace

void choose_automatic_scale(Card1& c1, const Section& s) {
  Values means = {amean2(s.f, s.nt, s.lx, 0, 0)};
  // The geometric mean only of an all-positive section; missing points
  // take no part (ismin would take a NaN for the smallest value).
  if (amnx(s.f, s.nt, s.lx) > 0) means.push_back(gmean2(s.f, s.nt, s.lx, 0, 0));
  write(kListingUnit, kMeans, means);
  precon2(c1.flo, c1.fhi, c1.finc, c1.scale, s.f, s.nt, s.lx, kAimedIntervals);
}

long scale_section(const Section& s, float scale) {
  const std::size_t ntot = static_cast<std::size_t>(s.nt) * static_cast<std::size_t>(s.lx);
  long made_missing = 0;
  for (std::size_t i = 0; i < ntot; ++i) {
    float& v = s.f[i];
    // A missing point stays missing: scaled, it would be contoured as data.
    if (v == kSpecialValue) continue;
    v *= scale;
    // An infinity or a NaN would draw stray lines or overflow the area map.
    if (!std::isfinite(v)) {
      v = kSpecialValue;
      ++made_missing;
    }
  }
  if (made_missing > 0) {
    std::fprintf(stderr,
                 "kestrel: %ld values not finite after scaling are taken as "
                 "missing (1.0E38)\n",
                 made_missing);
    std::fflush(stderr);
  }
  return made_missing;
}

// ---- The value at record 3, point 3, and the echo of the last label -----------------

namespace {

const Layout kLabelEcho(
    "('0',8X,'    STEP  NAME LEVEL  LX  LY  KHEM NPACK',/,"
    "' ',2X,A4,I10,2X,A4,I6,2I4,2I6)");

// A kind or name word holds its four characters in memory order.
std::string_view name_text(const int32_t& word) {
  return std::string_view(reinterpret_cast<const char*>(&word), 4);
}

}  // namespace

// Record 3, point 3; in a section narrower or shorter than that, the last
// record or point there is.
float take_pt33(const Section& s) {
  if (s.nt < 1 || s.lx < 1 || s.f == nullptr) return 0.0f;
  const std::size_t j = static_cast<std::size_t>(std::min(3, s.nt)) - 1;
  const std::size_t i = static_cast<std::size_t>(std::min(3, s.lx)) - 1;
  return s.f[j + i * static_cast<std::size_t>(s.nt)];
}

void echo_record_label(const LabelWords& w) {
  write(kListingUnit, kLabelEcho,
        {name_text(w[0]), w[1], name_text(w[2]), w[3], w[4], w[5], w[6], w[7]});
}

}  // namespace kestrel
