#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "deck/cards.h"
#include "contour/contyr.h"
#include "driver/drawing_support.h"
#include "driver/level_extremes.h"
#include "driver/plot.h"
#include "driver/plot_kinds.h"
#include "driver/run.h"
#include "driver/work_arrays.h"
#include "support/recording.h"
#include "io/layout.h"
#include "io/units.h"

namespace kestrel {
namespace {

using testing_support::find_call;
using testing_support::has_call;
using testing_support::in_order;
using testing_support::ListingFile;
namespace rec = ncarg::recording;

// What marks each callee in the log: the first call each one makes.
const std::string kContdf = R"(CPSETI("SET - DO-SET-CALL FLAG",0))";
const std::string kConls = R"(CPGETR("ZMN - Z Minimum Value"))";
const std::string kDfclrs = R"(GSCR(1,0,1,1,1))";
const std::string kLegend = "LBLBAR(";
const std::string kNcl = R"(CPGETI("NCL - NUMBER OF CONTOUR LEVELS"))";

// The card deck of unit 5, written to a file for one test.
class CardDeck {
 public:
  explicit CardDeck(const std::vector<std::string>& cards) {
    path_ = std::filesystem::temp_directory_path() /
            ("kestrel_cards_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path_) << join(cards);
    units::connect(5, path_.string(), units::Form::Formatted);
  }
  ~CardDeck() {
    units::close(5);
    std::filesystem::remove(path_);
  }

 private:
  static std::string join(const std::vector<std::string>& cards) {
    std::string s;
    for (const auto& c : cards) s += c + "\n";
    return s;
  }
  std::filesystem::path path_;
};

// "(10X,I1,I4,7I5)" and "(10X,7G10.4)" cards for up to seven bands, and
// `fillcb` as reading them leaves it.
std::vector<std::string> shading_cards(Fillcb& fillcb, const std::vector<int>& ipat,
                                       const std::vector<float>& clev) {
  char buf[128];
  std::string pattern = "          1";
  std::snprintf(buf, sizeof buf, "%4d", static_cast<int>(ipat.size()));
  pattern += buf;
  for (int code : ipat) {
    std::snprintf(buf, sizeof buf, "%5d", code);
    pattern += buf;
  }
  std::string levels = "          ";
  for (float v : clev) {
    std::snprintf(buf, sizeof buf, "%10.3f", static_cast<double>(v));
    levels += buf;
  }
  fillcb.npats = static_cast<int>(ipat.size());
  for (std::size_t i = 0; i < ipat.size(); ++i) fillcb.ipat[i] = ipat[i];
  for (std::size_t i = 0; i < clev.size(); ++i) fillcb.clev[i] = clev[i];
  return {pattern, levels};
}

class Sequence : public ::testing::Test {
 protected:
  void SetUp() override {
    rec::reset();
    units::reset_for_tests();
    pppp.on = {false, false, true, true, true, true};
    for (int j = 1; j <= nt; ++j)
      for (int i = 1; i <= lx; ++i)
        f[static_cast<std::size_t>((j - 1) + (i - 1) * nt)] =
            static_cast<float>(j * 4 + i) - 30.f;
    c1.scale = 1.f;
    c1.flo = -20.f;
    c1.fhi = 20.f;
    c1.finc = 10.f;
  }
  static constexpr int nt = 11, lx = 21;
  std::array<float, nt * lx> f{};
  Section s{f.data(), nt, lx};
  // A fresh run for each test, its records under their own names.
  kestrel::Run run;
  Card1& c1 = run.c1;
  Pppp& pppp = run.pppp;
  Arbi& arbi = run.arbi;
  Contyr& contyr = run.contyr;
  LevelExtremes& level_extremes = run.level_extremes;
  Fillcb& fillcb = run.fillcb;
};

// The area map of the line plot holds the label boxes alone: CPLBAM and
// the preprocessing in recovery mode (an overflow grows the map), no
// CPCLAM, then the lines drawn around the boxes.
const std::vector<std::string> kLabelBoxMask = {
    "ENTSR(1)", "CPLBAM", "NERRO", "ARPRAM", "NERRO", "RETSR(2)",
    "CPCLDM_CPDRPL", "CPLBDR"};

TEST_F(Sequence, LinesInOrder) {
  ListingFile listing;
  c1.kplot = 0;
  draw_plot_kind(run, s, 0);
  const auto& calls = rec::calls();
  std::vector<std::string> order = {
      R"(CPSETC("HLT","H:B:$ZDV$:E:'L:B:$ZDV$:E:"))", R"(CPSETR("SPV",1e+38))",
      "ARINAM(2000000)", kContdf, kConls, "CPRECT(11,11,21,15000,7000)", kNcl};
  order.insert(order.end(), kLabelBoxMask.begin(), kLabelBoxMask.end());
  EXPECT_TRUE(in_order(calls, order));
  EXPECT_EQ(calls.back(), "CPLBDR()");
  EXPECT_FALSE(has_call(calls, "CPCLAM"));
  EXPECT_FALSE(has_call(calls, "ARSCAM"));
  EXPECT_FALSE(has_call(calls, kLegend));
  EXPECT_FLOAT_EQ(level_extremes.cmin, -20.f);
  EXPECT_FLOAT_EQ(level_extremes.cmax, 20.f);
}

// An overflow of the area map: the map doubles, is set up again and takes
// the edges again, until they fit; nothing is drawn in between.
TEST_F(Sequence, FullAreaMapGrowsAndTheEdgesGoInAgain) {
  ListingFile listing;
  c1.kplot = 0;
  rec::preset_pending_error("CPLBAM/AREDAM - AREA-MAP ARRAY OVERFLOW");
  rec::preset_pending_error("ARPRAM - AREA-MAP ARRAY OVERFLOW");
  draw_plot_kind(run, s, 0);
  const auto& calls = rec::calls();
  EXPECT_TRUE(in_order(calls, {"ARINAM(2000000)", "ENTSR(1)", "CPLBAM",
                               "SEMESS", "ERROF", "ARINAM(4000000)", "CPLBAM",
                               "ERROF", "ARINAM(8000000)", "CPLBAM", "ARPRAM",
                               "RETSR(2)", "CPCLDM_CPDRPL"}));
  EXPECT_EQ(find_call(calls, "ARINAM(16000000)"), -1);
  EXPECT_EQ(find_call(calls, "CPCLDM_CPDRPL"), find_call(calls, "RETSR(2)") + 1);
}

// Any other library error stays pending: leaving recovery mode reports it.
TEST_F(Sequence, OtherLibraryErrorsAreNotRetried) {
  ListingFile listing;
  c1.kplot = 0;
  rec::preset_pending_error("ARPRAM - ALGORITHM FAILURE");
  draw_plot_kind(run, s, 0);
  const auto& calls = rec::calls();
  EXPECT_EQ(find_call(calls, "ARINAM", find_call(calls, "ARINAM") + 1), -1);
  EXPECT_FALSE(has_call(calls, "ERROF"));
  EXPECT_TRUE(in_order(calls, {"CPLBAM", "SEMESS", "RETSR(2)"}));
}

// Work space follows the section: a 1000 x 500 section gets more than the
// smallest sizes, in the calls that hand them to the library.
TEST(WorkSizes, GrowWithTheSection) {
  const WorkSizes small = work_sizes(11, 21);
  EXPECT_EQ(small.lrwk, kLrwk);
  EXPECT_EQ(small.liwk, kLiwk);
  EXPECT_EQ(small.lama, kLama);
  const WorkSizes large = work_sizes(1000, 500);
  EXPECT_GE(large.liwk, 1000 * 500);  // a mark per grid cell at most
  EXPECT_GT(large.lrwk, kLrwk);
  const WorkSizes largest = work_sizes(6000, 3088);
  EXPECT_GE(largest.liwk, 6000 * 3088);
  EXPECT_GT(largest.lama, large.lama);
  EXPECT_EQ(larger_area_map(kLama), 2 * kLama);
  EXPECT_EQ(larger_area_map(INT_MAX - 1), 0);
}

TEST_F(Sequence, ZeroLineLeftOut) {
  ListingFile listing;
  c1.kplot = 1;
  c1.nozero = true;
  draw_plot_kind(run, s, 0);
  EXPECT_EQ(contyr.izero, 3);  // levels -20, -10, 0, 10, 20
  const auto& calls = rec::calls();
  const int mask = find_call(calls, "ENTSR(1)");
  ASSERT_GE(mask, 3);
  EXPECT_EQ(calls[static_cast<std::size_t>(mask - 3)],
            R"(CPSETI("PAI - PARAMETER ARRAY INDEX",3))");
  EXPECT_EQ(calls[static_cast<std::size_t>(mask - 2)], R"(CPSETI("CLU",0))");
  EXPECT_EQ(calls[static_cast<std::size_t>(mask - 1)], R"(CPSETR("CLL",0))");
}

TEST_F(Sequence, HighLowTextByTheFoldedSelector) {
  struct Case {
    int ihl;
    const char* hlt;  // nullptr: not set
  };
  for (const Case c : {Case{0, R"(CPSETC("HLT","H:B:$ZDV$:E:'L:B:$ZDV$:E:"))"},
                       Case{-1, R"(CPSETC("HLT"," ' "))"}, Case{3, nullptr}}) {
    SCOPED_TRACE(c.ihl);
    rec::reset();
    c1.kplot = 4;
    c1.ihl = c.ihl;
    draw_plot_kind(run, s, 0);
    std::vector<std::string> expected;
    if (c.hlt) expected.push_back(c.hlt);
    expected.push_back(R"(CPSETR("SPV",1e+38))");
    EXPECT_EQ(rec::calls(), expected);
  }
}

TEST_F(Sequence, AnnotationOnlyKindsDrawNeither) {
  for (int kplot = 4; kplot <= 9; ++kplot) {
    SCOPED_TRACE(kplot);
    rec::reset();
    c1.kplot = kplot;
    draw_plot_kind(run, s, 0);
    EXPECT_EQ(rec::calls().size(), 2u);  // HLT and SPV only
  }
}

struct ShadedCase {
  const char* name;
  int kplot;
  std::vector<int> ipat;
  bool lcolor, lpatrn;
};

void PrintTo(const ShadedCase& c, std::ostream* os) { *os << c.name; }

class Shaded : public Sequence,
               public ::testing::WithParamInterface<ShadedCase> {};

TEST_P(Shaded, InOrderWithTheBandKinds) {
  const ShadedCase& c = GetParam();
  ListingFile listing;
  CardDeck deck(shading_cards(fillcb, c.ipat, {-10.f, 0.f, 10.f}));
  c1.kplot = c.kplot;
  c1.nozero = c.kplot == 3;
  draw_plot_kind(run, s, 1);
  const auto& calls = rec::calls();

  EXPECT_EQ(has_call(calls, kDfclrs), c.lcolor);
  // A small section's bands come from one map of the whole section.
  std::vector<std::string> order = {kContdf,
                                    "ARINAM(2000000)",
                                    "CPRECT(11,11,21,15000,7000)",
                                    "ENTSR(1)",
                                    "CPCLAM",
                                    "ARPRAM",
                                    "RETSR(2)",
                                    "GSLWSC(1)",
                                    "ARSCAM(15000,5)",
                                    R"(CPSETI("LBC",0))"};
  if (c.lcolor) order.insert(order.begin(), kDfclrs);
  if (c.lpatrn) {
    order.push_back(R"(CPSETI("LLB",2))");
    order.push_back(R"(CPSETI("HLB",2))");
  }
  for (const char* rest : {"LBLBAR(", "GSLWSC(1.5)", kConls.c_str(),
                           kNcl.c_str(), "ARINAM(2000000)"})
    order.push_back(rest);
  order.insert(order.end(), kLabelBoxMask.begin(), kLabelBoxMask.end());
  EXPECT_TRUE(in_order(calls, order));
  EXPECT_EQ(has_call(calls, R"(CPSETI("LLB",2))"), c.lpatrn);
  EXPECT_EQ(has_call(calls, R"(CPSETI("HLB",2))"), c.lpatrn);
  // The band edges go into the map once; the lines over the fill are
  // masked by a fresh map of label boxes.
  EXPECT_EQ(find_call(calls, "CPCLAM", find_call(calls, "CPCLAM") + 1), -1);
  EXPECT_GT(find_call(calls, "ARINAM", find_call(calls, "ARSCAM")),
            find_call(calls, kConls));
  EXPECT_EQ(calls.back(), "CPLBDR()");
  // The legend's fill path follows the kinds: LABELBAR fills colour-only
  // bars itself (type 0), others through lbfill (type 2).
  const int bar = find_call(calls, kLegend);
  ASSERT_GE(bar, 0);
  EXPECT_NE(calls[static_cast<std::size_t>(bar)].find(
                c.lpatrn ? "]\",2,\"[" : "]\",0,\"["),
            std::string::npos)
      << calls[static_cast<std::size_t>(bar)];
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Shaded,
    ::testing::Values(
        ShadedCase{"ColoursOnly", 2, {100, 120, 140, 160}, true, false},
        ShadedCase{"PatternsOnly", 3, {1, 5, 9, 13}, false, true},
        ShadedCase{"Codes350To419Only", 2, {350, 360, 400, 419}, false, true},
        ShadedCase{"Mixed", 2, {100, 5, 130, 380}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sequence, ShadedWithoutLegendAndWithoutLabelsSaysNothing) {
  ListingFile listing;
  CardDeck deck(shading_cards(fillcb, {100, 110, 120}, {0.f, 10.f}));
  pppp.on[4] = false;  // legend
  pppp.on[5] = false;  // line labels
  c1.kplot = 2;
  ::testing::internal::CaptureStdout();
  draw_plot_kind(run, s, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(has_call(rec::calls(), kLegend));
}

TEST_F(Sequence, LineSequenceSaysNoLabels) {
  ListingFile listing;
  pppp.on[5] = false;
  c1.kplot = 0;
  ::testing::internal::CaptureStdout();
  draw_plot_kind(run, s, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " NO LABELS\n");
}

// Level cards follow the shading cards, and conls takes the levels read.
TEST_F(Sequence, ExplicitLevelsAreReadWhereEachSequenceNeedsThem) {
  const std::string level_card = "              5.        -2.       10.";
  for (int kplot : {0, 2}) {
    SCOPED_TRACE(kplot);
    rec::reset();
    arbi = Arbi{};
    arbi.nreq = 3;
    c1.kplot = kplot;
    c1.finc = 3.f;  // the count, made positive by the card reader
    std::vector<std::string> cards;
    if (kplot == 2) cards = shading_cards(fillcb, {100, 110, 120}, {0.f, 10.f});
    cards.push_back(level_card);
    ListingFile listing;
    CardDeck deck(cards);
    draw_plot_kind(run, s, 0);
    EXPECT_EQ(arbi.narb, 3);
    EXPECT_FLOAT_EQ(arbi.arb[0], 5.f);
    EXPECT_FLOAT_EQ(arbi.arb[1], -2.f);
    EXPECT_FLOAT_EQ(arbi.arb[2], 10.f);
    EXPECT_FLOAT_EQ(level_extremes.cmin, -2.f);
    EXPECT_FLOAT_EQ(level_extremes.cmax, 10.f);
    EXPECT_FLOAT_EQ(c1.finc, 4.f);  // (10 - -2) / 3, shown in the label
    EXPECT_TRUE(in_order(rec::calls(),
                         {kConls, R"(CPSETI("NCL - NUMBER OF CONTOUR LEVELS",3))",
                          "CPLBDR"}));
  }
}

TEST(BandKinds, OnlyCodes100To199AreColours) {
  struct Case {
    int npats;
    std::vector<int> ipat;
    bool lcolor, lpatrn;
  };
  const Case cases[] = {
      {3, {100, 150, 199}, true, false},
      {2, {99, 200}, false, true},
      {2, {350, 419}, false, true},
      {2, {100, 0}, true, true},
      {0, {100}, false, false},
      {-3, {100}, false, false},
      {1, {5, 100}, false, true},  // entries past NPATS do not count
  };
  for (const Case& c : cases) {
    Fillcb fillcb;
    fillcb.npats = c.npats;
    for (std::size_t i = 0; i < c.ipat.size(); ++i) fillcb.ipat[i] = c.ipat[i];
    const BandKinds k = band_kinds(fillcb);
    EXPECT_EQ(k.lcolor, c.lcolor) << c.npats;
    EXPECT_EQ(k.lpatrn, c.lpatrn) << c.npats;
  }
}

}  // namespace
}  // namespace kestrel
