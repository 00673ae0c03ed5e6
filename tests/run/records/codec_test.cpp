
/*
 * Checks the bit-field codec and paccrn against the one-code-at-a-time forms in
 * codec_reference.cpp and against the format's own rules. gbytesb reads and sbytesb writes codes
 * of 1 to 32 bits, 32/NBITS of them in each 32-bit word, with buffers sized in pairs of words.
 * paccrn with a last argument of 0 packs X into codes and IPAK and sets XLO and XHI; with -1 it
 * unpacks IPAK back into X. unpack_in_place chains sbytesb and paccrn, with X and IX sharing one
 * array. Bad widths or host descriptions end the run, and run_end_status with the RecordsTest
 * listing checks the status and the message.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "record_fixture.h"
#include "records/bit_fields.h"
#include "codec_reference.h"
#include "records/host.h"
#include "records/paccrn.h"

namespace kestrel {
namespace {

using testing_records::RecordsTest;
using testing_records::run_end_status;

// Seeded, so a failing width or count reproduces the same words on every run.
std::vector<int32_t> random_words(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<int32_t> w(n);
  for (auto& x : w) x = static_cast<int32_t>(rng());
  return w;
}

// The specialised extraction against the one-code-at-a-time form, for every
// width and for counts that end anywhere inside a half-word.
TEST(Gbytesb, FastPathsAgreeWithTheReferenceForEveryWidth) {
  const std::vector<int32_t> ipak = random_words(300, 1);
  for (int nbits = 1; nbits <= 32; ++nbits) {
    const int64_t f = 32 / nbits;
    // f-1, f and f+1 put the end just before, at and after a word boundary; 7*f+3 ends inside a
    // word whenever f > 3.
    for (int64_t n : {int64_t{0}, int64_t{1}, f - 1, f, f + 1, 7 * f + 3, 250 * f}) {
      // (n+f-1)/f is the number of words n codes need, e.g. NBITS 1 gives f 32 and 250*f needs 250
      // words; counts past the 300 random words are skipped.
      if (n < 0 || (n + f - 1) / f > 300) continue;
      // The extra slot at index n starts at -7 and must keep it, which catches a write past the
      // last code.
      std::vector<int32_t> fast(n + 1, -7), ref(n + 1, -7);
      gbytesb(ipak.data(), fast.data(), nbits, n);
      gbytesb_reference(ipak.data(), ref.data(), nbits, n);
      EXPECT_EQ(fast, ref) << "NBITS " << nbits << " n " << n;
      EXPECT_EQ(fast[n], -7) << "wrote past the codes";
    }
  }
}

TEST(Gbytesb, CodesSitFromTheTopOfEachHalfWord) {
  // 21 bits: one code in the low 21 bits of each half-word.
  const int32_t words21[2] = {static_cast<int32_t>(0xFFE00005u), 0x001FFFFF};
  int32_t codes[2];
  gbytesb(words21, codes, 21, 2);
  EXPECT_EQ(codes[0], 5);
  EXPECT_EQ(codes[1], 0x1FFFFF);
  // 32 bits: the top bit never counts.
  const int32_t words32[2] = {static_cast<int32_t>(0x80000003u), -1};
  gbytesb(words32, codes, 32, 2);
  EXPECT_EQ(codes[0], 3);
  EXPECT_EQ(codes[1], 0x7FFFFFFF);
  // 16 bits: the first code in the high half.
  const int32_t words16[1] = {0x00010002};
  gbytesb(words16, codes, 16, 2);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(codes[1], 2);
}

TEST(Sbytesb, StoresWhatGbytesbReadsAndClearsUnusedBits) {
  for (int nbits = 1; nbits <= 32; ++nbits) {
    const int64_t f = 32 / nbits;
    const int64_t n = 4 * f + 1;  // the last half-word holds no code
    std::vector<int32_t> codes = random_words(n, nbits);
    // Rounded up to pairs of words and filled with -1, so any unused bit that is left uncleared
    // shows. E.g. NBITS 8: f 4, n 17 codes need 5 words, the buffer has 6.
    std::vector<int32_t> ipak(2 * ((n + 2 * f - 1) / (2 * f)), -1);
    sbytesb(ipak.data(), codes.data(), nbits, n);
    std::vector<int32_t> back(n);
    gbytesb(ipak.data(), back.data(), nbits, n);
    // At widths 31 and 32 only 31 bits come back, so each random code is compared with its top bit
    // masked off.
    const uint32_t mask = nbits >= 31 ? 0x7FFFFFFFu : (1u << nbits) - 1;
    for (int64_t i = 0; i < n; ++i)
      ASSERT_EQ(static_cast<uint32_t>(back[i]), codes[i] & mask) << nbits;
    // Bits after the last code are zero.
    EXPECT_EQ(static_cast<uint32_t>(ipak.back()), 0u) << nbits;
  }
}

// Each abort leaves its line in the listing, so SetUp is run again to start an empty listing
// before the next call.
TEST_F(RecordsTest, WidthsOutsideTheFormatAbortWithTheirMessage) {
  int32_t w[2] = {0, 0};
  EXPECT_EQ(run_end_status([&] { gbytesb(w, w, 33, 1); }), 134);
  EXPECT_EQ(listing().at(0), "0*** ERROR *** GBYTESB: NBITS > 32 IS ILLEGAL.");
  SetUp();
  EXPECT_EQ(run_end_status([&] { sbytesb(w, w, 40, 1); }), 134);
  EXPECT_EQ(listing().at(0), "0*** ERROR *** SBYTESB: NBITS > 32 IS ILLEGAL.");
  SetUp();
  EXPECT_EQ(run_end_status([&] { gbytesb(w, w, 0, 1); }), 134);
  EXPECT_EQ(listing().at(0), "0*** ERROR *** GBYTESB: NBITS < 1 IS ILLEGAL.");
}

TEST_F(RecordsTest, AHostDescriptionOtherThanTheTargetsIsRefused) {
  int32_t w[2] = {0, 0};
  // The host description is global: it is saved, set to 3 for both calls, and restored before any
  // check can fail.
  const Machtyp saved = machtyp;
  machtyp.MACHINE = 3;
  EXPECT_EQ(run_end_status([&] { gbytesb(w, w, 8, 1); }), 134);
  // The listing after the second SetUp holds only the SBYTESB line, so the GBYTESB lines are
  // copied before it.
  const auto g_lines = listing();
  SetUp();
  EXPECT_EQ(run_end_status([&] { sbytesb(w, w, 8, 1); }), 134);
  machtyp = saved;
  EXPECT_EQ(g_lines, std::vector<std::string>{
                         "0*** ERROR *** GBYTESB: ILLEGAL MACHINE TYPE."});
  EXPECT_EQ(listing(), std::vector<std::string>{
                           "0*** ERROR *** SBYTESB: ILLEGAL MACHINE TYPE."});
}

TEST_F(RecordsTest, PaccrnRefusesBitCountsOutside2To32) {
  float x[1] = {0}, lo = 0, hi = 1;
  int32_t ix[1] = {0}, ipak[2] = {0, 0};
  // A width above 32 ends PACCRN with status -1, and a width below 2 ends it with -2.
  EXPECT_EQ(run_end_status([&] { paccrn(x, ix, ipak, 1, 33, lo, hi, -1); }), 134);
  EXPECT_EQ(listing().back(), termination_line("PACCRN", -1));
  SetUp();
  EXPECT_EQ(run_end_status([&] { paccrn(x, ix, ipak, 1, 1, lo, hi, -1); }), 134);
  EXPECT_EQ(listing().back(), termination_line("PACCRN", -2));
}

// Unpacks `codes` of `nbits` bits in place, as recup2 does.
std::vector<float> unpack_in_place(const std::vector<uint32_t>& codes, int nbits,
                                   float& lo, float& hi) {
  std::vector<int32_t> ix(codes.begin(), codes.end());
  const int64_t f = 32 / nbits;
  // The packed words are rounded up to pairs, plus two spare words.
  std::vector<int32_t> ipak(2 * ((codes.size() + 2 * f - 1) / (2 * f)) + 2);
  sbytesb(ipak.data(), ix.data(), nbits, static_cast<int64_t>(codes.size()));
  // One slot past the values is kept at 99 to catch an overrun.
  std::vector<float> g(codes.size() + 1, 99.f);
  // X and IX are the same storage, so the codes are read and replaced by floats in place.
  paccrn(g.data(), reinterpret_cast<int32_t*>(g.data()), ipak.data(),
         static_cast<int64_t>(codes.size()), nbits, lo, hi, -1);
  EXPECT_EQ(g.back(), 99.f) << "wrote past the values";
  g.pop_back();
  return g;
}

TEST(Paccrn, UnpackingAgreesWithTheReferenceForEveryWidth) {
  std::mt19937 rng(5);
  for (int nbits = 2; nbits <= 32; ++nbits) {
    const uint32_t mask = nbits >= 31 ? 0x7FFFFFFFu : (1u << nbits) - 1;
    // 3000 + nbits leaves the count ending partway through a word for most widths.
    std::vector<uint32_t> codes(3000 + nbits);  // ends inside a half-word
    for (auto& c : codes) c = rng() & mask;
    // Codes 0 and mask are forced so the extremes are always present, and they must map exactly to
    // XLO and XHI.
    codes[0] = 0;
    codes[1] = mask;
    float lo = -3.25f, hi = 1234.5f;
    const std::vector<float> fast = unpack_in_place(codes, nbits, lo, hi);
    std::vector<int32_t> ix(codes.begin(), codes.end());
    std::vector<float> ref(codes.size());
    float rlo = -3.25f, rhi = 1234.5f;
    paccrn_unpack_reference(ref.data(), ix.data(), ix.size(), nbits, rlo, rhi);
    // Comparing bit patterns catches differences in sign of zero and in NaN payloads that float
    // equality would miss.
    for (std::size_t i = 0; i < ref.size(); ++i)
      ASSERT_EQ(std::bit_cast<uint32_t>(fast[i]), std::bit_cast<uint32_t>(ref[i]))
          << "NBITS " << nbits << " code " << codes[i];
    EXPECT_EQ(fast[0], -3.25f);
    EXPECT_EQ(fast[1], 1234.5f);
  }
}

// The fast loop finds the codes that snap to XHI once per field; fields
// where rounding puts the top codes above XHI, tiny steps under the spacing
// of binary32, reversed and non-finite extremes must still agree with the
// value-by-value rule.
TEST(Paccrn, FastUnpackingAgreesOnAwkwardFields) {
  const struct {
    float lo, hi;
  } fields[] = {
      {-1e10f, 500.f}, {-1e10f, 600.f}, {-1e10f, 1.f},   {0.f, 1.f},       {1.f, 1.0000002f},
      {-3.f, -2.f},    {500.f, -1e10f}, {7.f, 3.f},       {-3e38f, 3e38f},
      {1e-30f, 2e-30f}, {-1.f, 1e-37f}, {100.f, 100.0001f},
      {std::nanf(""), 1.f}, {0.f, std::numeric_limits<float>::infinity()},
  };
  for (int nbits : {2, 5, 8, 16, 21, 31, 32}) {
    const uint32_t top = nbits >= 31 ? 0x7FFFFFFFu : (1u << nbits) - 1;
    std::vector<uint32_t> codes;
    // Up to 16 bits every code is tried. Wider fields take the first 3000 codes, the top 30001
    // codes and 3000 random ones.
    if (top <= 0xFFFF) {
      for (uint32_t c = 0; c <= top; ++c) codes.push_back(c);
    } else {
      for (uint32_t c = 0; c < 3000; ++c) codes.push_back(c);
      // The second bound stops the loop if c wraps past zero.
      for (uint32_t c = top - 30000; c <= top && c >= top - 30000; ++c) codes.push_back(c);
      std::mt19937 rng(nbits);
      for (int i = 0; i < 3000; ++i) codes.push_back(rng() & top);
    }
    for (const auto& fld : fields) {
      float lo = fld.lo, hi = fld.hi;
      const std::vector<float> fast = unpack_in_place(codes, nbits, lo, hi);
      std::vector<int32_t> ix(codes.begin(), codes.end());
      std::vector<float> ref(codes.size());
      float rlo = fld.lo, rhi = fld.hi;
      paccrn_unpack_reference(ref.data(), ix.data(), ix.size(), nbits, rlo, rhi);
      for (std::size_t i = 0; i < ref.size(); ++i)
        ASSERT_EQ(std::bit_cast<uint32_t>(fast[i]), std::bit_cast<uint32_t>(ref[i]))
            << "NBITS " << nbits << " field " << fld.lo << ".." << fld.hi
            << " code " << codes[i];
    }
  }
}

TEST(Paccrn, ValuesOfCodes) {
  // 16 bits against -1..1: the last code is exactly XHI.
  float lo = -1, hi = 1;
  auto v = unpack_in_place({0, 65535, 32768}, 16, lo, hi);
  EXPECT_EQ(v[0], -1.f);
  EXPECT_EQ(v[1], 1.f);
  // The step is 2/65535, so code 32768 gives -1 + 2*32768/65535, rounded once to binary32.
  EXPECT_EQ(v[2], static_cast<float>(-1.0 + 2.0 / 65535 * 32768));
}

TEST(Paccrn, TheTopCodeIsSnappedToTheMaximumExactly) {
  // lo + s * A rounded to binary32 often misses XHI by an ulp; it lies within
  // half a step, so XHI itself is returned. The code below it is not.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> dist(-1000.f, 1000.f);
  for (int nbits : {2, 3, 8, 16, 21, 32}) {
    const uint32_t top = nbits >= 31 ? 0x7FFFFFFFu : (1u << nbits) - 1;
    for (int k = 0; k < 200; ++k) {
      // hi is at least lo + 1, so the field is never taken as constant.
      float lo = dist(rng), hi = lo + std::fabs(dist(rng)) + 1.f;
      const float want_hi = hi, want_lo = lo;
      auto v = unpack_in_place({0, top - 1, top}, nbits, lo, hi);
      ASSERT_EQ(v[2], want_hi);
      ASSERT_EQ(v[0], want_lo);
      // Above 16 bits the step can fall under the float spacing near hi, so top-1 may legitimately
      // snap to hi and is not checked.
      if (nbits <= 16) {
        ASSERT_LT(v[1], want_hi);
      }
    }
  }
}

TEST(Paccrn, ConstantFieldsTakeOneValueWhateverTheCodes) {
  const struct {
    float lo, hi, v;
  } cases[] = {
      {5, 5, 5},        {-5, -5, -5},   {0, 1e-39f, 0},
      {-1e-39f, 0, 0},  {-1e-39f, 2e-39f, -1e-39f},
  };
  for (const auto& c : cases) {
    float lo = c.lo, hi = c.hi;
    auto v = unpack_in_place({0, 7, 15}, 4, lo, hi);
    for (float x : v) EXPECT_EQ(x, c.v) << c.lo << " " << c.hi;
    EXPECT_EQ(lo, c.v);
    EXPECT_EQ(hi, c.v);
  }
}

// Packing then unpacking gives back what packing left in X, bit for bit, and
// packing moves no value by more than half a step.
TEST(Paccrn, PackingLeavesWhatAReaderUnpacks) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> dist(-50.f, 70.f);
  for (int nbits = 2; nbits <= 32; ++nbits) {
    std::vector<float> x(1001);
    for (auto& v : x) v = dist(rng);
    const std::vector<float> original = x;
    const int64_t f = 32 / nbits;
    std::vector<int32_t> ix(x.size());
    std::vector<int32_t> ipak(2 * ((x.size() + 2 * f - 1) / (2 * f)));
    float lo = 0, hi = 0;
    // Mode 0 packs: lo and hi become the minimum and maximum, and x is overwritten with the value
    // each code stands for.
    paccrn(x.data(), ix.data(), ipak.data(), x.size(), nbits, lo, hi, 0);
    EXPECT_EQ(lo, *std::min_element(original.begin(), original.end()));
    EXPECT_EQ(hi, *std::max_element(original.begin(), original.end()));

    std::vector<float> back(x.size());
    std::vector<int32_t> codes(x.size());
    float rlo = lo, rhi = hi;
    paccrn(back.data(), codes.data(), ipak.data(), x.size(), nbits, rlo, rhi, -1);
    // One step is (hi-lo)/(2^min(nbits,31)-1); the tolerance adds a small relative term for float
    // rounding of the originals.
    const double step = (double(hi) - lo) / (std::ldexp(1.0, std::min(nbits, 31)) - 1);
    for (std::size_t i = 0; i < x.size(); ++i) {
      ASSERT_EQ(std::bit_cast<uint32_t>(back[i]), std::bit_cast<uint32_t>(x[i]));
      ASSERT_EQ(codes[i], ix[i]);
      ASSERT_LE(std::fabs(double(x[i]) - original[i]), step / 2 + 1e-5 * std::fabs(original[i]))
          << nbits;
    }
  }
}

TEST(Paccrn, PackingAConstantFieldGivesZeroCodes) {
  // Each code is 8 bits, so 4 codes fit a word: 10 codes need 3 words, rounded up to 4. The -1
  // fill shows every word is zeroed.
  std::vector<float> x(10, -2.5f);
  // Ten 8-bit codes take two packed words of two host words each.
  std::vector<int32_t> ix(10, 3), ipak(4, -1);
  float lo = 0, hi = 0;
  paccrn(x.data(), ix.data(), ipak.data(), 10, 8, lo, hi, 0);
  EXPECT_EQ(lo, -2.5f);
  EXPECT_EQ(hi, -2.5f);
  for (int32_t c : ix) EXPECT_EQ(c, 0);
  for (int32_t w : ipak) EXPECT_EQ(w, 0);
}

TEST(Paccrn, CodesAreTruncatedAfterAddingAHalf) {
  // 2 bits over 0..3: 1.49 -> code 1, 1.5 -> code 2.
  std::vector<float> x = {0.f, 1.49f, 1.5f, 3.f};
  std::vector<int32_t> ix(4), ipak(2);
  float lo = 0, hi = 0;
  paccrn(x.data(), ix.data(), ipak.data(), 4, 2, lo, hi, 0);
  EXPECT_EQ(ix, (std::vector<int32_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace kestrel
