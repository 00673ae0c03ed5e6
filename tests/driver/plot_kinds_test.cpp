#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "contour/contyr.h"
#include "deck/cards.h"
#include "driver/drawing_support.h"
#include "driver/level_extremes.h"
#include "driver/plot.h"
#include "driver/plot_kinds.h"
#include "driver/run.h"
#include "driver/work_arrays.h"
#include "io/layout.h"
#include "io/units.h"
#include "shading/dfclrs.h"
#include "support/recording.h"

namespace kestrel {
namespace {

using testing_support::find_call;
using testing_support::has_call;
using testing_support::in_order;
using testing_support::ListingFile;
namespace rec = ncarg::recording;

const std::string kLegend = "LBLBAR(";

// The drawing in its order: the calls that set up, fill and use the area
// maps, draw and fill, and the recovery mode around the map's making (the
// legend's bar by its name alone).
std::vector<std::string> drawing() {
  static const char* const kDrawing[] = {"ARINAM", "CPRECT", "ENTSR",  "RETSR",  "CPCLAM", "CPLBAM",
                                         "ARPRAM", "ARSCAM", "CPCLDM", "CPLBDR", "LBLBAR"};
  std::vector<std::string> out;
  for (const std::string& c : rec::calls())
    for (const char* d : kDrawing)
      if (c.starts_with(d)) out.push_back(c.starts_with("LBLBAR") ? "LBLBAR" : c);
  return out;
}

// The line plot's mask of label boxes made in recovery mode (an overflow
// grows the map), then the lines drawn around the boxes and the labels.
const std::vector<std::string> kLinesOverMask = {"ENTSR(1)", "CPLBAM()",        "ARPRAM()",
                                                 "RETSR(2)", "CPCLDM_CPDRPL()", "CPLBDR()"};

// CONPACK's state when the `prefix` routine was called, the one call of it.
rec::ConpackState at_the_one(std::string_view prefix) {
  const std::vector<rec::ConpackState> at = rec::conpack_at(prefix);
  EXPECT_EQ(at.size(), 1u) << prefix;
  return at.empty() ? rec::ConpackState{} : at.front();
}

// A level's value, line width and use (CLU: 1 line, 3 line and label, 0
// neither) in a state.
struct Level {
  std::optional<float> clv, cll;
  std::optional<int> clu;
  bool operator==(const Level&) const = default;
};
void PrintTo(const Level& l, std::ostream* os) {
  auto r = [](std::optional<float> v) { return v ? rec::real_text(*v) : std::string("-"); };
  *os << "{" << r(l.clv) << "," << r(l.cll) << "," << (l.clu ? std::to_string(*l.clu) : "-") << "}";
}
std::vector<Level> levels_of(const rec::ConpackState& s) {
  std::vector<Level> out;
  for (int i = 1; i <= s.integer("NCL").value_or(0); ++i)
    out.push_back({s.real("CLV", i), s.real("CLL", i), s.integer("CLU", i)});
  return out;
}
// conls's levels -20 .. 20 by 10 of card 1 below, even ones heavy and
// labelled, odd ones thin; the zero level left out with NOZERO.
std::vector<Level> line_levels(bool nozero) {
  std::vector<Level> out = {
      {-20.f, 0.5f, 1}, {-10.f, 2.f, 3}, {0.f, 0.5f, 1}, {10.f, 2.f, 3}, {20.f, 0.5f, 1}};
  if (nozero) out[2] = {0.f, 0.f, 0};
  return out;
}

constexpr float kSpv = 1e38f;
constexpr const char* kHighLowText = "H:B:$ZDV$:E:'L:B:$ZDV$:E:";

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

// The line plot: the area map holds the label boxes alone (no CPCLAM, no
// fill, no legend), and the lines and labels are drawn with conls's levels
// as level_settings left them.
TEST_F(Sequence, LinesInOrder) {
  ListingFile listing;
  c1.kplot = 0;
  draw_plot_kind(run, s, 0);
  std::vector<std::string> order = {"ARINAM(2000000)", "CPRECT(11,11,21,15000,7000)"};
  order.insert(order.end(), kLinesOverMask.begin(), kLinesOverMask.end());
  EXPECT_EQ(drawing(), order);
  // The special value and the grid taken as it is (SET 0) known to CPRECT.
  const rec::ConpackState field = at_the_one("CPRECT");
  EXPECT_EQ(field.real("SPV"), kSpv);
  EXPECT_EQ(field.integer("SET"), 0);
  // Every level's use settled before the mask is made of its labels, and
  // the same when the lines and labels are drawn.
  for (const char* use : {"CPLBAM", "CPCLDM", "CPLBDR"}) {
    SCOPED_TRACE(use);
    const rec::ConpackState s = at_the_one(use);
    EXPECT_EQ(s.text("HLT"), kHighLowText);
    EXPECT_EQ(s.integer("CLS"), 0);
    EXPECT_EQ(levels_of(s), line_levels(false));
  }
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
  // Neither drawn nor labelled: so before its labels' boxes go into the
  // mask, and while the lines and labels are drawn.
  for (const char* use : {"CPLBAM", "CPCLDM", "CPLBDR"}) {
    SCOPED_TRACE(use);
    EXPECT_EQ(levels_of(at_the_one(use)), line_levels(true));
  }
}

// Every kind sets the special value and the high/low text by IHL; any
// other IHL keeps the text in force (here a text of an earlier plot).
TEST_F(Sequence, HighLowTextByTheFoldedSelector) {
  struct Case {
    int ihl;
    const char* hlt;
  };
  for (const Case c : {Case{0, kHighLowText}, Case{-1, " ' "}, Case{3, "EARLIER"}}) {
    SCOPED_TRACE(c.ihl);
    rec::reset();
    rec::preset_cp_text("HLT", "EARLIER");
    c1.kplot = 4;
    c1.ihl = c.ihl;
    draw_plot_kind(run, s, 0);
    const rec::ConpackState held = rec::conpack();
    EXPECT_EQ(held.text("HLT"), c.hlt);
    EXPECT_EQ(held.real("SPV"), kSpv);
  }
}

// Kinds 4 to 9 set the two and draw nothing: no map, no field, no level.
TEST_F(Sequence, AnnotationOnlyKindsDrawNeither) {
  for (int kplot = 4; kplot <= 9; ++kplot) {
    SCOPED_TRACE(kplot);
    rec::reset();
    c1.kplot = kplot;
    draw_plot_kind(run, s, 0);
    EXPECT_EQ(drawing(), std::vector<std::string>{});
    const rec::ConpackState set = rec::conpack_logged();
    EXPECT_EQ(set.plain_names(), (std::vector<std::string>{"HLT", "SPV"}));
    EXPECT_TRUE(set.level_ints.empty() && set.level_reals.empty() && set.level_texts.empty());
    EXPECT_TRUE(rec::colour_table().empty());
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

  // A small section's bands come from one map of the whole section, its
  // band edges put in once; then the legend; then a fresh map of the label
  // boxes alone masks the lines drawn over the fill.
  std::vector<std::string> order = {"ARINAM(2000000)", "CPRECT(11,11,21,15000,7000)",
                                    "ENTSR(1)",        "CPCLAM()",
                                    "ARPRAM(1,0,0)()", "RETSR(2)",
                                    "ARSCAM(15000,5)", "LBLBAR",
                                    "ARINAM(2000000)"};
  order.insert(order.end(), kLinesOverMask.begin(), kLinesOverMask.end());
  EXPECT_EQ(drawing(), order);

  // The bands are those of the shading cards (contdf's table: NPATS levels,
  // the last one 0) ...
  const rec::ConpackState bands = at_the_one("CPCLAM");
  EXPECT_EQ(bands.integer("NCL"), 4);
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(bands.real("CLV", i), fillcb.clev[static_cast<std::size_t>(i - 1)]) << i;
  // ... filled with lines of width 1, the lines over them of 1.5.
  EXPECT_EQ(rec::line_width_at("ARSCAM"), std::vector<float>{1.f});
  EXPECT_EQ(rec::line_width_at("CPCLDM"), std::vector<float>{1.5f});

  // The lines take conls's levels; their labels' boxes are filled with the
  // background colour (LBC 0), over patterns only (LLB, HLB 2).
  const std::optional<int> filled_boxes = c.lpatrn ? std::optional<int>(2) : std::nullopt;
  for (const char* use : {"CPLBAM", "CPCLDM", "CPLBDR"}) {
    SCOPED_TRACE(use);
    const rec::ConpackState lines = at_the_one(use);
    EXPECT_EQ(levels_of(lines), line_levels(c.kplot == 3));
    EXPECT_EQ(lines.integer("LBC"), 0);
    EXPECT_EQ(lines.integer("LLB"), filled_boxes);
    EXPECT_EQ(lines.integer("HLB"), filled_boxes);
  }

  // The colours of codes 100-199 defined before anything is filled (the
  // legend too), and only when there are some.
  const auto colours = rec::colour_table();
  EXPECT_EQ(!colours.empty(), c.lcolor);
  if (c.lcolor) {
    for (int code : c.ipat) {
      if (code >= 100 && code <= 199) {
        EXPECT_EQ(colours.count(colour_index_of_code(code)), 1u) << code;
      }
    }
    const auto& calls = rec::calls();
    int last_colour = -1;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i)
      if (calls[static_cast<std::size_t>(i)].starts_with("GSCR(")) last_colour = i;
    EXPECT_LT(last_colour, find_call(calls, "ARSCAM"));
  }

  // The legend's fill path follows the kinds: LABELBAR fills colour-only
  // bars itself (type 0), others through lbfill (type 2).
  const auto& calls = rec::calls();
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
    // The lines drawn at the three levels read, in card order.
    const rec::ConpackState lines = at_the_one("CPCLDM");
    EXPECT_EQ(lines.integer("NCL"), 3);
    EXPECT_EQ(lines.real("CLV", 1), 5.f);
    EXPECT_EQ(lines.real("CLV", 2), -2.f);
    EXPECT_EQ(lines.real("CLV", 3), 10.f);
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
