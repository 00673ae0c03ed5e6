// conls through the recording binding: the state CONPACK holds afterwards
// (every level's value, label and dash, the count, the fixed settings) and
// the lines written on the listing, unit 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "deck/cards.h"
#include "contour/conls.h"
#include "contour/contyr.h"
#include "driver/level_settings.h"
#include "support/recording.h"
#include "io/ends.h"
#include "io/units.h"
#include "run/termination.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

namespace rec = ncarg::recording;
using ncarg::recording::calls;

// The label and placement settings every contour pass gets, whatever its
// levels: name and value.
struct Fixed {
  const char* name;
  std::variant<float, int, std::string> value;
};
const Fixed kFixedTable[] = {
    {"LLW", 0.002f}, {"HLS", 0.012f}, {"ILC", 1},     {"ILT", std::string("  ")},
    {"LLS", 0.012f}, {"LLP", -3},     {"RC1", 0.1f},  {"RC2", 0.32f},
    {"RC3", 0.05f},  {"RWC", 1000},   {"RWG", 10000}, {"PC1", 2.f},
    {"PC2", 4.f},    {"PC3", 90.f},   {"PC4", 0.05f}, {"PC5", 0.15f},
    {"PC6", 0.3f},   {"PW1", 2.f},    {"PW2", 1.f},   {"PW3", 1.f},
    {"PW4", 1.f},    {"HLW", 0.004f}, {"NOF", 1},     {"NLZ", 0},
};

void expect_fixed_table(const rec::ConpackState& s) {
  for (const Fixed& f : kFixedTable) {
    SCOPED_TRACE(f.name);
    if (const float* r = std::get_if<float>(&f.value)) EXPECT_EQ(s.real(f.name), *r);
    else if (const int* i = std::get_if<int>(&f.value)) EXPECT_EQ(s.integer(f.name), *i);
    else EXPECT_EQ(s.text(f.name), std::get<std::string>(f.value));
  }
}

// The plain parameters a pass sets: the fixed table and `more`, sorted.
std::vector<std::string> names_set(std::vector<std::string> more) {
  for (const Fixed& f : kFixedTable) more.push_back(f.name);
  std::sort(more.begin(), more.end());
  return more;
}

// One level as CONPACK holds it: value, label text and dash pattern
// (nothing where not set).
struct Level {
  std::optional<float> clv;
  std::optional<std::string> llt;
  std::optional<std::string> cld;
  bool operator==(const Level&) const = default;
};
void PrintTo(const Level& l, std::ostream* os) {
  *os << "{" << (l.clv ? rec::real_text(*l.clv) : "-") << ", " << l.llt.value_or("-") << ", "
      << l.cld.value_or("-") << "}";
}

constexpr const char* kDash = "$'$'";

// Every level with a value, label or dash set, from 1 up; a level set past
// the count shows as one more.
std::vector<Level> levels_held(const rec::ConpackState& s) {
  std::set<int> at;
  for (const char* name : {"CLV", "LLT", "CLD"})
    for (int i : s.levels_with(name)) at.insert(i);
  std::vector<Level> out;
  for (int i = 1; !at.empty() && i <= *at.rbegin(); ++i)
    out.push_back({s.real("CLV", i), s.text("LLT", i), s.text("CLD", i)});
  return out;
}

// Levels of the given values and labels, the negative ones dashed.
std::vector<Level> levels(const std::vector<std::pair<float, std::string>>& values) {
  std::vector<Level> out;
  for (const auto& [v, label] : values)
    out.push_back({v, label, v < 0 ? std::optional<std::string>(kDash) : std::nullopt});
  return out;
}

// What conls leaves for uniform levels: the selection by the caller (CLS
// 0), the interval and limits, the count, the interval used.
void expect_uniform(const rec::ConpackState& s, float finc, float cmin, float cmax,
                    const std::vector<Level>& expected) {
  EXPECT_EQ(s.plain_names(), names_set({"CIS", "CIU", "CLS", "CMN", "CMX", "NCL", "PAI"}));
  expect_fixed_table(s);
  EXPECT_EQ(s.integer("CLS"), 0);
  EXPECT_EQ(s.real("CIS"), finc);
  EXPECT_EQ(s.real("CMN"), cmin);
  EXPECT_EQ(s.real("CMX"), cmax);
  EXPECT_EQ(s.integer("NCL"), static_cast<int>(expected.size()));
  EXPECT_EQ(s.real("CIU"), finc);
  EXPECT_EQ(levels_held(s), expected);
  // No level shares its value with another: none is taken out of the map.
  EXPECT_EQ(s.levels_with("AIA"), std::vector<int>{});
  EXPECT_EQ(s.levels_with("AIB"), std::vector<int>{});
}

// What conls leaves for explicit levels: CLS 0, the count and the levels
// in card order; no interval.
void expect_explicit(const rec::ConpackState& s, const std::vector<Level>& expected) {
  EXPECT_EQ(s.plain_names(), names_set({"CLS", "NCL", "PAI"}));
  expect_fixed_table(s);
  EXPECT_EQ(s.integer("CLS"), 0);
  EXPECT_EQ(s.integer("NCL"), static_cast<int>(expected.size()));
  EXPECT_EQ(levels_held(s), expected);
}

bool nothing_set(const rec::ConpackState& s) {
  return s.ints.empty() && s.reals.empty() && s.texts.empty() && s.level_ints.empty() &&
         s.level_reals.empty() && s.level_texts.empty();
}

// Fresh recording, records and working directory; unit 6 on a file there.
class ConlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ncarg::recording::reset();
    ASSERT_EQ(units::connect(6, listing_path(), units::Form::Formatted), 0);
  }
  void TearDown() override { units::close_all(); }

  std::string listing_path() const { return (dir_.path() / "listing").string(); }
  std::vector<std::string> listing() {
    units::close(6);
    std::ifstream in(listing_path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void data_range(float zmn, float zmx) {
    ncarg::recording::preset_cp_real("ZMN", zmn);
    ncarg::recording::preset_cp_real("ZMX", zmx);
  }
  // conls with the run's end caught: the exit status, or nullopt.
  std::optional<int> run(float flow, float fhigh, bool nozero = false) {
    try {
      // conls stops the run; main ends it through pxit.
      try {
        conls(arbi, contyr, flow, fhigh, finc, nozero, pppp_, cmax, cmin);
      } catch (const RunStop& stop) {
        end_stopped_plot(stop);
      }
    } catch (const RunEnd& end) {
      return end.exit_status;
    }
    return std::nullopt;
  }

  testing::TempDir dir_;
  Pppp pppp_{};
  Arbi arbi;
  Contyr contyr;
  Fillcb fillcb;
  float finc = 0, cmax = -99, cmin = -99;
};

TEST_F(ConlsTest, UniformZeroToFiftyByFive) {
  data_range(-3.0f, 70.0f);
  finc = 5.0f;
  EXPECT_EQ(run(0.0f, 50.0f, true), std::nullopt);
  std::vector<std::pair<float, std::string>> values;
  for (int i = 0; i <= 10; ++i)
    values.push_back({5.0f * static_cast<float>(i), std::to_string(5 * i)});
  expect_uniform(rec::conpack_logged(), 5.0f, 0.0f, 50.0f, levels(values));
  EXPECT_EQ(cmin, 0.0f);
  EXPECT_EQ(cmax, 50.0f);
  EXPECT_EQ(finc, 5.0f);
  EXPECT_EQ(contyr.izero, 1);
  EXPECT_TRUE(listing().empty());  // no reset lines
}

TEST_F(ConlsTest, NegativeLevelsDashedAndZeroLevelFound) {
  finc = 2.5f;
  EXPECT_EQ(run(-10.0f, 10.0f, true), std::nullopt);
  // The four negative levels dashed, zero and the positive ones solid.
  expect_uniform(rec::conpack_logged(), 2.5f, -10.0f, 10.0f,
                 levels({{-10.0f, "-10"},
                         {-7.5f, "-7.5"},
                         {-5.0f, "-5"},
                         {-2.5f, "-2.5"},
                         {0.0f, "0"},
                         {2.5f, "2.5"},
                         {5.0f, "5"},
                         {7.5f, "7.5"},
                         {10.0f, "10"}}));
  EXPECT_EQ(contyr.izero, 5);
}

// Each call's zero index is its own: an earlier plot's is never carried
// into a plot without a zero level (it would hide one of its levels or name
// a level it does not have).
TEST_F(ConlsTest, ZeroLevelIsFoundAfreshByEveryCall) {
  struct Case {
    const char* what;
    float flow, fhigh, finc;
    bool nozero;
    int nreq;
    int izero;
  };
  const Case cases[] = {
      {"-50..50 by 1 with NOZERO", -50.0f, 50.0f, 1.0f, true, 0, 51},
      {"10..50 by 10, no zero level", 10.0f, 50.0f, 10.0f, true, 0, -1},
      {"a zero level without NOZERO", -10.0f, 10.0f, 2.5f, false, 0, -1},
      {"explicit levels", 0.0f, 0.0f, 0.0f, true, 1, -1},
      {"the table in force", 0.0f, 0.0f, 0.0f, true, 0, -1},
  };
  arbi.narb = 1;
  arbi.arb[0] = 0.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    contyr.izero = 51;  // an earlier plot's
    arbi.nreq = c.nreq;
    finc = c.finc;
    run(c.flow, c.fhigh, c.nozero);
    EXPECT_EQ(contyr.izero, c.izero);
  }
}

TEST_F(ConlsTest, TooManyLevelsClippedToDataAndSnapped) {
  data_range(12.3f, 87.9f);
  finc = 1.0f;
  EXPECT_EQ(run(0.0f, 1000.0f), std::nullopt);
  EXPECT_EQ(cmin, 12.0f);
  EXPECT_EQ(cmax, 88.0f);  // 87 + one data unit
  std::vector<std::pair<float, std::string>> values;
  for (int v = 12; v <= 88; ++v) values.push_back({static_cast<float>(v), std::to_string(v)});
  expect_uniform(rec::conpack_logged(), 1.0f, 12.0f, 88.0f, levels(values));
  const std::vector<std::string> expected = {
      " FLOW RESET FROM   0.000000    TO    12.00000    ",
      " FHIGH RESET FROM   1000.000    TO    88.00000    ",
  };
  EXPECT_EQ(listing(), expected);
}

TEST_F(ConlsTest, HugeCountComparedAsARealBeforeAnyConversion) {
  // (FHIGH - FLOW) / FINC = 1e30 levels: far too many, clipped like any
  // other over-long request.
  data_range(12.3f, 87.9f);
  finc = 1.0f;
  EXPECT_EQ(run(0.0f, 1.0e30f), std::nullopt);
  EXPECT_EQ(cmin, 12.0f);
  EXPECT_EQ(cmax, 88.0f);
  EXPECT_EQ(ncarg::cpgeti("NCL"), 77);
}

TEST_F(ConlsTest, ClippedWithoutSnapWhenFlowIsOffTheGrid) {
  data_range(12.3f, 87.9f);
  finc = 1.0f;
  EXPECT_EQ(run(0.5f, 1000.5f), std::nullopt);
  EXPECT_EQ(cmin, 12.3f);
  EXPECT_EQ(cmax, 87.9f);
  EXPECT_EQ(ncarg::cpgeti("NCL"), 76);
  const auto lines = listing();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 16), " FLOW RESET FROM");
}

const std::vector<std::string> kTooSmall = {
    " ###########################################",
    " # ERROR: FINC TOO SMALL TOO MANY CONTOURS #",
    " ###########################################",
};

TEST_F(ConlsTest, StillTooManyAfterClippingStopsWithMinusThree) {
  data_range(0.0f, 900.0f);
  finc = 0.1f;
  EXPECT_EQ(run(0.0f, 1000.0f), 134);
  // Stopped before any parameter was set.
  EXPECT_TRUE(nothing_set(rec::conpack_logged()));
  auto lines = listing();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].substr(0, 16), " FLOW RESET FROM");
  EXPECT_EQ(lines[1].substr(0, 17), " FHIGH RESET FROM");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 5),
            kTooSmall);
  EXPECT_EQ(lines[5], termination_line("CONLS", -3));
}

TEST_F(ConlsTest, DataRangePathChecksItsCountToo) {
  // FHIGH = FLOW: the range 0..1 from the data, at 0.001 a thousand levels.
  data_range(-30.0f, 40.0f);
  finc = 0.001f;
  EXPECT_EQ(run(0.0f, 0.0f), 134);
  auto lines = listing();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), kTooSmall);
  EXPECT_EQ(lines[3], termination_line("CONLS", -3));
}

TEST_F(ConlsTest, EqualLimitsTakeTheRangeFromTheData) {
  data_range(-30.0f, 40.0f);
  finc = 5.0f;
  EXPECT_EQ(run(0.0f, 0.0f, true), std::nullopt);
  EXPECT_EQ(cmin, 0.0f);
  EXPECT_EQ(cmax, 1.0f);
  expect_uniform(rec::conpack_logged(), 5.0f, 0.0f, 1.0f, levels({{0.0f, "0"}}));
  EXPECT_EQ(contyr.izero, 1);
}

TEST_F(ConlsTest, EmptyRangeWarnsAndSetsTheLabelIntervalTable) {
  // Data wholly above FHIGH: CMAX <= CMIN.
  data_range(20.0f, 30.0f);
  finc = 5.0f;
  EXPECT_EQ(run(10.0f, 5.0f), std::nullopt);
  EXPECT_EQ(cmin, 20.0f);
  EXPECT_EQ(cmax, 6.0f);
  // No level installed: the table in force stays, labelled at every
  // second level of the label interval table's ten.
  const rec::ConpackState s = rec::conpack_logged();
  EXPECT_EQ(s.plain_names(), names_set({"CIU", "PAI"}));
  expect_fixed_table(s);
  EXPECT_EQ(s.real("CIU"), 5.0f);
  EXPECT_EQ(s.levels_with("LIT"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(s.integer("LIT", i), 2) << i;
  EXPECT_TRUE(levels_held(s).empty());
  EXPECT_EQ(listing(),
            std::vector<std::string>{" WARNING: FINC IS LESS THAN TOLORANCE;"});
}

TEST_F(ConlsTest, ZeroIntervalDashesTheNegativeLevelsInForce) {
  fillcb.npats = 3;
  fillcb.clev[0] = -5.0f;
  fillcb.clev[1] = -0.000001f;
  fillcb.clev[2] = 0.0f;
  contdf(Pppp{}, fillcb);
  ncarg::recording::take();
  data_range(-30.0f, 40.5f);
  finc = 0.0f;
  EXPECT_EQ(run(0.0f, 50.0f, true), std::nullopt);
  EXPECT_EQ(cmin, 0.0f);
  EXPECT_EQ(cmax, 41.0f);
  EXPECT_EQ(finc, 0.0f);
  // conls sets no level of its own: only the dashes of the two negative
  // levels of contdf's table (-0.000001 is negative at the tolerance).
  const rec::ConpackState set = rec::conpack_logged();
  EXPECT_EQ(set.plain_names(), names_set({"PAI"}));
  expect_fixed_table(set);
  EXPECT_EQ(levels_held(set), (std::vector<Level>{{std::nullopt, std::nullopt, kDash},
                                                  {std::nullopt, std::nullopt, kDash}}));
  // The table in force: contdf's three levels, the last solid.
  const rec::ConpackState held = rec::conpack();
  EXPECT_EQ(held.integer("NCL"), 3);
  EXPECT_EQ(levels_held(held), (std::vector<Level>{{-5.0f, std::nullopt, kDash},
                                                   {-0.000001f, std::nullopt, kDash},
                                                   {0.0f, std::nullopt, std::nullopt}}));
  EXPECT_EQ(contyr.izero, -1);
  EXPECT_TRUE(listing().empty());
}

TEST_F(ConlsTest, ExplicitLevelsInCardOrder) {
  arbi.nreq = arbi.narb = 3;
  arbi.arb[0] = 5.0f;
  arbi.arb[1] = -2.0f;
  arbi.arb[2] = 10.0f;
  finc = 99.0f;
  EXPECT_EQ(run(0.0f, 50.0f, true), std::nullopt);
  expect_explicit(rec::conpack_logged(), levels({{5.0f, "5"}, {-2.0f, "-2"}, {10.0f, "10"}}));
  EXPECT_EQ(cmax, 10.0f);
  EXPECT_EQ(cmin, -2.0f);
  EXPECT_EQ(finc, 4.0f);  // 12 / 3, not 12 / 2
  EXPECT_EQ(contyr.izero, -1);
}

TEST_F(ConlsTest, RepeatedLevelsKeepOneAreaMapLine) {
  // Explicit levels repeated on the cards.
  arbi.nreq = arbi.narb = 3;
  arbi.arb[0] = 5.0f;
  arbi.arb[1] = 5.0f;
  arbi.arb[2] = 10.0f;
  EXPECT_EQ(run(0.0f, 0.0f), std::nullopt);
  const rec::ConpackState s = rec::conpack_logged();
  expect_explicit(s, levels({{5.0f, "5"}, {5.0f, "5"}, {10.0f, "10"}}));
  // The first 5 adds no line to the area map (area identifiers 0 both
  // sides); the second takes the area below it from the first.
  EXPECT_EQ(s.levels_with("AIA"), std::vector<int>{1});
  EXPECT_EQ(s.integer("AIA", 1), 0);
  EXPECT_EQ(s.levels_with("AIB"), (std::vector<int>{1, 2}));
  EXPECT_EQ(s.integer("AIB", 1), 0);
  EXPECT_EQ(s.integer("AIB", 2), 1);

  // Uniform levels closer than single precision can tell apart: 1e6 + 0.01
  // is 1e6 again.
  ncarg::recording::reset();
  arbi = Arbi{};
  finc = 0.01f;
  EXPECT_EQ(run(1.0e6f, 1.0e6f + 0.5f), std::nullopt);
  // A level left out of the area map has area identifiers 0 on both sides.
  const rec::ConpackState held = rec::conpack_logged();
  std::map<float, int> lines_in_map;
  for (int i = 1; i <= held.integer("NCL").value_or(0); ++i) {
    const bool left_out = held.integer("AIA", i) == 0 && held.integer("AIB", i) == 0;
    lines_in_map[held.real("CLV", i).value_or(-1.0f)] += left_out ? 0 : 1;
  }
  // 1e6 .. 1e6 + 0.5 at the float spacing 0.0625: nine values, each kept
  // once in the area map.
  EXPECT_EQ(lines_in_map.size(), 9u);
  for (const auto& [value, lines] : lines_in_map) EXPECT_EQ(lines, 1) << value;
}

TEST_F(ConlsTest, SingleExplicitLevel) {
  arbi.nreq = arbi.narb = 1;
  arbi.arb[0] = 0.0f;  // a zero level does not touch IZERO here
  finc = 7.0f;
  EXPECT_EQ(run(0.0f, 50.0f, true), std::nullopt);
  expect_explicit(rec::conpack_logged(), levels({{0.0f, "0"}}));
  EXPECT_EQ(cmax, 0.0f);
  EXPECT_EQ(cmin, 0.0f);
  EXPECT_EQ(finc, 0.0f);
  EXPECT_EQ(contyr.izero, -1);
}

TEST_F(ConlsTest, ExplicitCountOutsideTheRecordStopsWithMinusOne) {
  for (int narb : {0, 29, -2}) {
    SCOPED_TRACE(narb);
    ncarg::recording::reset();
    ASSERT_EQ(units::connect(6, listing_path(), units::Form::Formatted), 0);
    arbi.nreq = 3;
    arbi.narb = narb;
    EXPECT_EQ(run(0.0f, 50.0f), 134);
    // Tested before the data range is read.
    for (const auto& c : calls()) EXPECT_EQ(c.find("CPGETR"), std::string::npos) << c;
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " # ERROR: INVALID NPATS (=" +
                            std::string(12 - std::to_string(narb).size(), ' ') +
                            std::to_string(narb) + ") VALUE #");
    EXPECT_EQ(lines[1], termination_line("CONLS", -1));
  }
}

}  // namespace
}  // namespace kestrel
