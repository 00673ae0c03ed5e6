// Field preparation on data files written with the record writer: the
// section, its checks, the means, the scaling, PT33 and the label echo.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/field.h"
#include "driver/card_deck.h"
#include "driver/plot.h"
#include "records/record_writer.h"

namespace kestrel {
namespace {

using testing::status_of;

RecordLabel row_label(int lx, int npack = 1) {
  return RecordLabel{.kind = "GRID", .step = 0, .name = "TEMP", .level = 0,
                     .lx = lx, .ly = 1, .khem = 0, .npack = npack};
}

// Value i (1-based) of record j (1-based) is 1000 j + i.
std::vector<NumericRecord> numbered_rows(int nt, int lx) {
  std::vector<NumericRecord> records;
  for (int j = 1; j <= nt; ++j) {
    std::vector<double> v;
    for (int i = 1; i <= lx; ++i) v.push_back(1000.0 * j + i);
    records.push_back({row_label(lx), v});
  }
  return records;
}

class FieldTest : public testing::DriverTest {
 protected:
  void data(const std::vector<NumericRecord>& records) {
    write_record_file("data", records);
    ASSERT_EQ(units::connect(11, "data", units::Form::Unformatted), 0);
  }
  // The termination line's status columns.
  std::string final_status() {
    const auto lines = listing();
    return lines.empty() ? "" : lines.back().substr(96);
  }
  Card1 scaled(float scale) {
    Card1 c1;
    c1.scale = scale;
    return c1;
  }

  // The field records of a fresh run.
  Blanck blanck;
  Icom icom{};
  LabelWords last_label{};
};

TEST_F(FieldTest, OneRecordIsOneColumnOfTheGrid) {
  data(numbered_rows(1, 144));
  Card1 c1 = scaled(1);
  const Section s = prepare_field(c1, blanck, icom, last_label);
  EXPECT_EQ(s.nt, 1);
  EXPECT_EQ(s.lx, 144);
  for (int i = 1; i <= 144; ++i) EXPECT_EQ(s.f[i - 1], 1000 + i);
}

TEST_F(FieldTest, RecordsBecomeTheColumnsOfTheSection) {
  data(numbered_rows(10, 100));
  Card1 c1 = scaled(1);
  const Section s = prepare_field(c1, blanck, icom, last_label);
  ASSERT_EQ(s.nt, 10);
  ASSERT_EQ(s.lx, 100);
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 100; ++i)
      ASSERT_EQ(s.f[(j - 1) + (i - 1) * 10], 1000 * j + i) << j << "," << i;
}

TEST_F(FieldTest, EveryPlotReadsTheFileFromItsStart) {
  data(numbered_rows(4, 5));
  Card1 c1 = scaled(1);
  prepare_field(c1, blanck, icom, last_label);
  const Section again = prepare_field(c1, blanck, icom, last_label);
  EXPECT_EQ(again.nt, 4);
  EXPECT_EQ(again.f[0], 1001);
}

TEST_F(FieldTest, TranspositionMatchesTheDefinitionAcrossTileEdges) {
  const int shapes[][2] = {{1, 1}, {37, 70}, {130, 259}, {3, 1000}, {257, 5}};
  for (const auto& [nt, lx] : shapes) {
    std::vector<float> g(static_cast<size_t>(nt) * lx), f(g.size(), -1);
    for (size_t k = 0; k < g.size(); ++k) g[k] = static_cast<float>(k);
    transpose_section(g.data(), f.data(), nt, lx);
    for (int j = 0; j < nt; ++j)
      for (int i = 0; i < lx; ++i)
        ASSERT_EQ(f[j + static_cast<size_t>(i) * nt], g[static_cast<size_t>(j) * lx + i]);
  }
}

struct BadFileCase {
  const char* what;
  std::vector<NumericRecord> records;
  const char* status;
};

TEST_F(FieldTest, FilesThatGiveNoSectionEndTheRun) {
  auto short_third = numbered_rows(3, 100);
  short_third[2] = {row_label(99), std::vector<double>(99, 1.0)};
  auto two_rows = numbered_rows(1, 10);
  two_rows[0].first.ly = 2;
  two_rows[0].second.resize(20, 0.0);
  auto later_two_rows = numbered_rows(2, 5);
  later_two_rows[1].first.ly = 2;
  later_two_rows[1].second.resize(10, 0.0);
  auto empty_first = std::vector<NumericRecord>{{row_label(0), {}}};
  auto empty_later = numbered_rows(1, 5);
  empty_later.push_back({row_label(0), {}});
  const BadFileCase cases[] = {
      {"no record", {}, "    -101"},
      {"first record of two rows", two_rows, "    -102"},
      {"first record of no value", empty_first, "    -102"},
      {"third record of 99 values", short_third, "    -104"},
      {"later record of two rows", later_two_rows, "    -104"},
      {"later record of no value", empty_later, "    -104"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_listing();
    data(c.records);
    Card1 c1 = scaled(1);
    // Statuses below -100 end the run normally, with the merge.
    EXPECT_EQ(status_of([&] { prepare_field(c1, blanck, icom, last_label); }), 0);
    EXPECT_EQ(final_status(), c.status);
  }
}

TEST_F(FieldTest, PackingDensityOfZeroIsWarnedForEachRecord) {
  auto records = numbered_rows(3, 4);
  records[0].first.npack = 0;
  records[2].first.npack = 0;
  data(records);
  Card1 c1 = scaled(1);
  const Section s = prepare_field(c1, blanck, icom, last_label);
  EXPECT_EQ(s.nt, 3);
  const std::vector<std::string> warning = {
      "", " *** WARNING: PACKING DENSITY =    0 ***", ""};
  std::vector<std::string> twice = warning;
  twice.insert(twice.end(), warning.begin(), warning.end());
  EXPECT_EQ(listing(), twice);
  EXPECT_EQ(s.f[2 + 3 * 3], 3004);  // density 0 values are used
}

TEST_F(FieldTest, AutomaticScalePrintsBothMeansOfAnAllPositiveSection) {
  data({{row_label(3), {1.0, 2.0, 4.0}}, {row_label(3), {8.0, 16.0, 32.0}}});
  Card1 c1 = scaled(0);
  prepare_field(c1, blanck, icom, last_label);
  EXPECT_NE(c1.scale, 0);
  const auto lines = listing();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " ARITHMETIC MEAN   10.50    ");
  EXPECT_EQ(lines[1], "  GEOMETRIC MEAN   5.657    ");
}

TEST_F(FieldTest, AutomaticScalePrintsOnlyTheArithmeticMeanWithAZero) {
  data({{row_label(4), {0.0, 2.0, 4.0, 6.0}}});
  Card1 c1 = scaled(0);
  prepare_field(c1, blanck, icom, last_label);
  EXPECT_EQ(listing(), std::vector<std::string>{" ARITHMETIC MEAN   3.000    "});
}

TEST_F(FieldTest, NoMeansWhenTheCardGivesTheScale) {
  data({{row_label(2), {1.0, 2.0}}});
  Card1 c1 = scaled(1);
  prepare_field(c1, blanck, icom, last_label);
  EXPECT_TRUE(listing().empty());
}

TEST_F(FieldTest, MissingPointsStayMissingThroughScaling) {
  data({{row_label(3), {1.0, 1.0e38, -3.0}}});
  Card1 c1 = scaled(2);
  ::testing::internal::CaptureStderr();
  const Section s = prepare_field(c1, blanck, icom, last_label);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(s.f[0], 2.0f);
  EXPECT_EQ(s.f[1], 1.0e38f);
  EXPECT_EQ(s.f[2], -6.0f);
}

// Infinities that scaling makes, and NaNs in the records, become missing
// points, counted in one warning line.
TEST_F(FieldTest, ValuesNotFiniteAfterScalingBecomeMissing) {
  const double nan = std::nan("");
  // Density 0: 32-bit reals as they stand, NaNs included.
  data({{row_label(4, 0), {1.0e37, -1.0e37, 5.0, nan}},
        {row_label(4, 0), {-1.0e37, 1.0e37, nan, 1.0e38}}});
  Card1 c1 = scaled(100);
  ::testing::internal::CaptureStderr();
  const Section s = prepare_field(c1, blanck, icom, last_label);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "kestrel: 6 values not finite after scaling are taken as missing "
            "(1.0E38)\n");
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    if (k == 4) {
      EXPECT_EQ(s.f[k], 500.0f);  // F(1, 3)
    } else {
      EXPECT_EQ(s.f[k], 1.0e38f);
    }
  }
}

// Missing points and NaNs take no part in the means or in the automatic
// scale: 1.0E38 is not the section's maximum.
TEST_F(FieldTest, AutomaticScaleLeavesMissingPointsOut) {
  data({{row_label(3, 0), {1.0, 1.0e38, 4.0}},
        {row_label(3, 0), {std::nan(""), 2.0, 8.0}}});
  Card1 c1 = scaled(0);
  ::testing::internal::CaptureStderr();
  const Section s = prepare_field(c1, blanck, icom, last_label);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "kestrel: 1 values not finite after scaling are taken as missing "
            "(1.0E38)\n");
  const auto lines = listing();  // after the density-0 warnings
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], " ARITHMETIC MEAN   3.750    ");
  EXPECT_EQ(lines.back(), "  GEOMETRIC MEAN   2.828    ");
  EXPECT_FLOAT_EQ(c1.scale, 1000.0f);  // 8 to four digits
  EXPECT_EQ(c1.fhi, 8000.0f);
  EXPECT_EQ(s.f[2], 1.0e38f);  // F(1, 2), still missing
  EXPECT_EQ(s.f[1], 1.0e38f);  // F(2, 1), the NaN
}

TEST_F(FieldTest, Pt33IsRecordThreePointThreeOrTheNearestThereIs) {
  struct Pt33Case {
    int nt, lx;
    float value;
  };
  const Pt33Case cases[] = {
      {5, 5, 3003}, {3, 3, 3003}, {2, 144, 2003}, {1, 2, 1002}, {1, 1, 1001}, {7, 1, 3001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nt) + "x" + std::to_string(c.lx));
    data(numbered_rows(c.nt, c.lx));
    Card1 c1 = scaled(1);
    EXPECT_EQ(take_pt33(prepare_field(c1, blanck, icom, last_label)), c.value);
  }
}

TEST_F(FieldTest, EchoOfTheLastRecordLabel) {
  auto records = numbered_rows(2, 144);
  records[1].first = RecordLabel{.kind = "GRID", .step = 12, .name = "TEMP",
                                 .level = 500, .lx = 144, .ly = 1, .khem = 0,
                                 .npack = 1};
  data(records);
  Card1 c1 = scaled(1);
  prepare_field(c1, blanck, icom, last_label);
  echo_record_label(last_label);
  EXPECT_EQ(listing(),
            (std::vector<std::string>{
                "0            STEP  NAME LEVEL  LX  LY  KHEM NPACK",
                "   GRID        12  TEMP   500 144   1     0     1"}));
}

// NT rows of LX values of `kind` at density 32 (2-bit codes, so that rows
// of over half a million values fit the record buffer), written one at a
// time to keep the test small.
void write_wide_rows(const char* path, int nt, const char* kind, int lx) {
  RecordLabel label = row_label(lx, 32);
  label.kind = kind;
  std::vector<double> v(static_cast<size_t>(value_count(label)));
  for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<double>(k % 4);
  std::FILE* out = std::fopen(path, "wb");
  ASSERT_NE(out, nullptr);
  for (int j = 0; j < nt; ++j) write_record(out, label, v);
  std::fclose(out);
}

TEST_F(FieldTest, StoreLimitIsTestedBeforeEachFurtherRecord) {
  // 32 rows of 579,000 values would fill the store exactly, which the room
  // test refuses.
  write_wide_rows("data", 30, "GRID", 579000);
  ASSERT_EQ(units::connect(11, "data", units::Form::Unformatted), 0);
  Card1 c1 = scaled(1);
  EXPECT_EQ(prepare_field(c1, blanck, icom, last_label).nt, 30);

  fresh_listing();
  write_wide_rows("data", 31, "GRID", 579000);
  ASSERT_EQ(units::connect(11, "data", units::Form::Unformatted), 0);
  EXPECT_EQ(status_of([&] { prepare_field(c1, blanck, icom, last_label); }), 0);
  EXPECT_EQ(final_status(), "    -103");
}

TEST_F(FieldTest, RecordThatWouldOverrunTheStoreIsNotUnpacked) {
  // "FOUR" rows unpack to 2 LX values: with LX 290,000 the 63rd row passes
  // the room test (63 LX < 18,528,000) but its 580,000 values do not fit.
  write_wide_rows("data", 63, "FOUR", 290000);
  ASSERT_EQ(units::connect(11, "data", units::Form::Unformatted), 0);
  blanck.f[0] = 12345.f;  // F lies right behind G
  Card1 c1 = scaled(1);
  EXPECT_EQ(status_of([&] { prepare_field(c1, blanck, icom, last_label); }), 0);
  EXPECT_EQ(final_status(), "    -103");
  EXPECT_EQ(blanck.f[0], 12345.f);
}

}  // namespace
}  // namespace kestrel
