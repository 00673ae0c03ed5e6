// The field of one plot: the records of the data file read into the store
// G, transposed into the section F, scaled, and the label of the last record
// echoed under the picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "driver/plot.h"

namespace kestrel {

// ---- The section store --------------------------------------------------------------
// blanck: G holds the records of the current plot one after the other as
// read; F the section, record number first.
constexpr std::size_t kStoreSize = 18'528'000;

namespace store_detail {
struct Free {
  void operator()(float* p) const noexcept { std::free(p); }
};
// Zero, and yet unwritten: calloc takes a block this large as fresh pages
// from the system, so pages a small section never touches are never made
// resident.
inline float* zeroed(std::size_t n) {
  void* p = std::calloc(n, sizeof(float));
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<float*>(p);
}
}  // namespace store_detail

// One block, G then F, never cleared between plots.
struct Blanck {
  std::unique_ptr<float[], store_detail::Free> store{store_detail::zeroed(2 * kStoreSize)};
  float* g = store.get();
  float* f = g + kStoreSize;
};

// ---- The record buffer --------------------------------------------------------------
// icom: the driver's record buffer IBUF, the 8 label words followed by the
// data area of MAXX words.
constexpr int kMaxx = 37056;  // MAXX
constexpr std::size_t kIcomLabelWords = 8;

struct Icom {
  int32_t ibuf[kIcomLabelWords + kMaxx];
};

// The label words of one record.
using LabelWords = std::array<int32_t, kIcomLabelWords>;

// ---- The preparation of the section -------------------------------------------------
// Read the records of unit 11 into the store G of `blanck` through the
// record buffer `icom`, transpose into F, scale. The label of the last
// record read is kept in `last_label`.
Section prepare_field(Card1& c1, Blanck& blanck, Icom& icom, LabelWords& last_label);

// ---- The records of the data file into the store G, one row each --------------------
// NT records of LX values each, read into G.
struct SectionShape {
  int nt = 0;
  int lx = 0;
};

// Unit 11 from its start into G of `blanck`, through `icom`; the label of
// every record taken goes to `last_label`. The run ends (End::NoRecord to
// End::RecordUnlikeFirst) on a file that gives no section.
SectionShape read_records(Blanck& blanck, Icom& icom, LabelWords& last_label);

// ---- The next record, whatever its label --------------------------------------------
// How one attempt to read a record into G ended.
enum class RecordRead { Ok, End, NoRoom };

// Read the next record of unit 11, whatever its label, into `g`, which has
// room for `room` values; its label is left in `icom`. NoRoom: the record
// would unpack to more than `room` values and was not unpacked.
RecordRead read_next_record(Icom& icom, float* g, std::size_t room);

// ---- The store G turned into the section F ------------------------------------------
// F(j, i) <- G((j-1)*LX + i), blocked so that both arrays are walked a
// cache-sized tile at a time.
void transpose_section(const float* g, float* f, int nt, int lx);

// ---- Sums and searches over the data values -----------------------------------------
// Over a block of the field store (column-major, leading dimension NI), over
// its data values only: missing points (1.0E38) and values that are not
// finite are left out.

// The arithmetic mean of A(i, j), i = 1..NI-IOFF, j = 1..NJ-JOFF; 0 when the
// block holds no data value.
float amean2(const float* a, int ni, int nj, int ioff, int joff);

// The geometric mean of the same block, as amean2. Every data value must be
// positive; 0 when the block holds none.
float gmean2(const float* a, int ni, int nj, int ioff, int joff);

// The 1-based index of the smallest of A(1), A(1+INC), A(1+2*INC), ... up
// to index N; the first of equal smallest values. 0 when N <= 0.
int ismin(int n, const float* a, int inc);

// ---- The section's scale: chosen from its means and extremes, and applied -----------
// The means of the unscaled section on the listing and precon2's choice of
// FLO, FHI, FINC and SCALE.
void choose_automatic_scale(Card1& c1, const Section& s);

// Every data value times SCALE. Missing points (1.0E38) stay missing, and a
// value that is not finite after scaling becomes missing too; their count is
// returned and, when not 0, written in one warning line on standard error.
long scale_section(const Section& s, float scale);

// ---- The value at record 3, point 3, and the echo of the last label -----------------
// PT33: the scaled section's value at record 3, point 3.
float take_pt33(const Section& s);

// The echo of the last record label.
void echo_record_label(const LabelWords& last_label);

}  // namespace kestrel
