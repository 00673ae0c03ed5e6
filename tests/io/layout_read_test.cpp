/*
 * Checks reading through Layout: read_fields parses one line into targets made by into(),
 * returning std::nullopt on success or an error giving the columns and text of the failing field.
 * read takes lines from a numbered unit connected with units::connect. Fields past the end of a
 * line read as blanks, and blank numbers read as zero. The last tests write to a unit and read the
 * file back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "io/free_form.h"
#include "io/layout.h"
#include "io/units.h"

namespace kestrel {
namespace {

// One field under a one-descriptor layout and the real it reads.
struct RealCase {
  const char* layout;
  const char* field;
  float expected;
};

TEST(LayoutRead, Reals) {
  // Without a written point, the last d digits are decimals: G10.4 reads 12345 as 1.2345, and E9.2
  // reads 12345E1 as 123.45 times 10, giving 1234.5.
  const RealCase cases[] = {
      {"(E10.0)", "       2.5", 2.5f},
      {"(E10.0)", "        -3", -3.0f},
      {"(E10.0)", "          ", 0.0f},
      {"(E10.0)", "", 0.0f},  // beyond the end of the line: blank
      {"(G10.4)", "     12345", 1.2345f},  // implied decimals
      {"(G10.4)", "    123.45", 123.45f},  // a written point overrides d
      {"(E10.0)", "   1.0E+02", 100.0f},
      {"(E10.0)", "    1.0D-3", 0.001f},
      {"(E10.0)", "    1.5e2 ", 150.0f},
      {"(E10.0)", "     1.5+3", 1500.0f},  // a signed exponent alone
      {"(E10.0)", "   1.5 E 3", 1500.0f},  // blanks mean nothing
      {"(E8.1)", "  1 2 3 ", 12.3f},
      {"(E7.2)", " 12345 ", 123.45f},
      {"(E9.2)", " 12345E1 ", 1234.5f},  // implied decimals, then exponent
      {"(E10.0)", "      +.5 ", 0.5f},
      {"(E10.0)", "  -0.0001 ", -0.0001f},
      {"(E10.0)", "  1.0E-50 ", 0.0f},  // below the range of a real
      {"(F10.0)", "      2.25", 2.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " '" + c.field + "'");
    // Preset to a value no case expects, so a field that leaves it untouched fails.
    float v = -99.0f;
    EXPECT_EQ(read_fields(Layout(c.layout), c.field, {into(v)}), std::nullopt);
    EXPECT_FLOAT_EQ(v, c.expected);
  }
}

struct IntCase {
  const char* field;
  int expected;
};

TEST(LayoutRead, Integers) {
  // Blanks inside an integer field are ignored, so '1 2 3' is 123, and an all-blank or absent
  // field is 0.
  const IntCase cases[] = {
      {"    5", 5},     {"   -5", -5}, {"+  12", 12},
      {"1 2 3", 123},   {"     ", 0},  {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    int v = -99;
    EXPECT_EQ(read_fields(Layout("(I5)"), c.field, {into(v)}), std::nullopt);
    EXPECT_EQ(v, c.expected);
  }
}

// A field that cannot be read: the error names its columns and text.
struct ErrorCase {
  const char* layout;
  const char* line;
  int first, last;
  const char* field;
};

TEST(LayoutRead, ErrorsNameTheColumns) {
  // The reported field is the full width of the descriptor, padded with blanks where the line ends
  // early: E10.0 in columns 11-20 of a 13-character line still reports ten characters.
  const ErrorCase cases[] = {
      {"(10X,E10.0)", "          1.2X      ", 11, 20, "1.2X      "},
      {"(10X,E10.0)", "          12-", 11, 20, "12-       "},
      {"(10X,E10.0)", "          1.5E", 11, 20, "1.5E      "},
      {"(10X,E10.0)", "          -", 11, 20, "-         "},
      {"(10X,E10.0)", "          .", 11, 20, ".         "},
      {"(10X,E10.0)", "          1.2.3", 11, 20, "1.2.3     "},
      {"(10X,E10.0)", "          1.0E99", 11, 20, "1.0E99    "},  // overflow
      {"(I5,I5)", "    1   A ", 6, 10, "   A "},
      {"(I5)", "  -  ", 1, 5, "  -  "},
      {"(I5)", " 1.0 ", 1, 5, " 1.0 "},
      {"(I12)", " 99999999999", 1, 12, " 99999999999"},  // beyond an int
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " '" + c.line + "'");
    float r1 = 0, r2 = 0;
    int i1 = 0, i2 = 0;
    const std::string layout = c.layout;
    const auto error =
        layout.find('I') != std::string::npos
            ? read_fields(Layout(c.layout), c.line, {into(i1), into(i2)})
            : read_fields(Layout(c.layout), c.line, {into(r1), into(r2)});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->first_column, c.first);
    EXPECT_EQ(error->last_column, c.last);
    EXPECT_EQ(error->field, c.field);
  }
}

TEST(LayoutRead, SevenRealsOnAShortCard) {
  // The line holds 30 columns, so only the first two reals lie on it; the five fields past its end
  // read as blanks and give zeros.
  static const Layout kCard("(10X,7E10.0)");
  std::array<float, 7> v;
  v.fill(-1.0f);
  Targets t;
  for (float& x : v) t.push_back(into(x));
  EXPECT_EQ(read_fields(kCard, "XXXXXXXXXX       2.5        -3", t),
            std::nullopt);
  EXPECT_EQ(v, (std::array<float, 7>{2.5f, -3.0f, 0, 0, 0, 0, 0}));
}

TEST(LayoutRead, IntegersOnAFifteenColumnCard) {
  static const Layout kCard("(10X,I1,I4,7I5)");
  std::array<int, 9> v;
  v.fill(-1);
  Targets t;
  for (int& x : v) t.push_back(into(x));
  // Columns 1-10 are skipped, column 11 under I1 gives 3, and columns 12-15 under I4 give -12; the
  // seven I5 fields lie past the end and read as 0.
  EXPECT_EQ(read_fields(kCard, "SKIPPED...3 -12", t), std::nullopt);
  EXPECT_EQ(v, (std::array<int, 9>{3, -12, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(LayoutRead, CardOne) {
  static const Layout kCard1("(10X,5E10.0,1X,2I2,2I5,I1,2I2)");
  std::array<float, 5> r;
  std::array<int, 7> n;
  Targets t;
  for (float& x : r) t.push_back(into(x));
  for (int& x : n) t.push_back(into(x));
  // Columns 1-10 skipped, five reals of ten, one blank, 2I2, 2I5, I1, 2I2.
  const std::string card = std::string("CARD 1    ") + "       1.0" +
                           "       2.5" + "      -100" + "    1.0E-3" +
                           "       0.5" + " " + " 1" + " 2" + "  100" +
                           "   -5" + "1" + " 3" + " 4";
  EXPECT_EQ(read_fields(kCard1, card, t), std::nullopt);
  EXPECT_EQ(r, (std::array<float, 5>{1.0f, 2.5f, -100.0f, 0.001f, 0.5f}));
  EXPECT_EQ(n, (std::array<int, 7>{1, 2, 100, -5, 1, 3, 4}));
}

TEST(LayoutRead, Text) {
  // Aw as wide as the item or wider: the rightmost characters of the field.
  std::array<char, 3> three;
  EXPECT_EQ(read_fields(Layout("(A6)"), "ABCDEF", {into(three)}),
            std::nullopt);
  EXPECT_EQ(std::string(three.data(), 3), "DEF");
  // Narrower: left-justified and blank-padded.
  std::array<char, 5> five;
  EXPECT_EQ(read_fields(Layout("(A3)"), "ABCDEF", {into(five)}),
            std::nullopt);
  EXPECT_EQ(std::string(five.data(), 5), "ABC  ");
  // Bare A: as many columns as the item is long; past the end, blanks.
  std::array<char, 4> four;
  EXPECT_EQ(read_fields(Layout("(2X,A)"), "..XY", {into(four)}),
            std::nullopt);
  EXPECT_EQ(std::string(four.data(), 4), "XY  ");
}

TEST(LayoutRead, CharacterRunsAndReals) {
  static const Layout kCard("(20A1,2E10.0,20A1,2E10.0)");
  std::array<char, 20> title1, title2;
  float a = 0, b = 0, c = 0, d = 0;
  Targets t;
  // Adds the targets for title1, which the 20A1 run fills one column per character.
  append_char_targets(t, title1);
  t.push_back(into(a));
  t.push_back(into(b));
  append_char_targets(t, title2);
  t.push_back(into(c));
  t.push_back(into(d));
  const std::string card = std::string("FIRST TITLE         ") +
                           "       0.5" + "       1.5" +
                           "SECOND TITLE        " + "        -1" +
                           "        2.";
  EXPECT_EQ(read_fields(kCard, card, t), std::nullopt);
  EXPECT_EQ(std::string(title1.data(), 20), "FIRST TITLE         ");
  EXPECT_EQ(std::string(title2.data(), 20), "SECOND TITLE        ");
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(b, 1.5f);
  EXPECT_EQ(c, -1.0f);
  EXPECT_EQ(d, 2.0f);
}

TEST(LayoutRead, CarriageReturnEndsTheLine) {
  // The carriage return is not data: I3 reads '  7', the second I3 finds nothing and reads 0, and
  // A6 gets TITLE padded with a blank.
  int a = -1, b = -1;
  std::array<char, 6> title;
  EXPECT_EQ(read_fields(Layout("(I3,I3)"), "  7\r", {into(a), into(b)}),
            std::nullopt);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(read_fields(Layout("(A6)"), "TITLE\r", {into(title)}),
            std::nullopt);
  EXPECT_EQ(std::string(title.data(), 6), "TITLE ");
}

TEST(LayoutRead, OnlyTheFieldsOfTheTargetsAreLookedAt) {
  int a = 0;
  // The second I5 field holds letters but has no target, so it is never parsed and no error is
  // returned.
  EXPECT_EQ(read_fields(Layout("(I5,I5)"), "    7garbage", {into(a)}),
            std::nullopt);
  EXPECT_EQ(a, 7);
}

TEST(LayoutRead, MoreTargetsThanTheLayoutReadFurtherBlankLines) {
  int a = 0, b = -1, c = -1;
  // After the one I2 field the layout runs out, and the remaining targets read on as if from
  // following lines; a single string has none, so they read as blank and get 0.
  EXPECT_EQ(read_fields(Layout("(I2)"), " 4", {into(a), into(b), into(c)}),
            std::nullopt);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
}

TEST(LayoutRead, NumbersIntoOtherKinds) {
  float r = 0;
  // The value is converted to the target's kind: 12 from I5 becomes 12.0 in a float, and -2.7 from
  // E5.0 is cut toward zero to -2 in an int.
  EXPECT_EQ(read_fields(Layout("(I5)"), "   12", {into(r)}), std::nullopt);
  EXPECT_EQ(r, 12.0f);
  int i = 0;
  EXPECT_EQ(read_fields(Layout("(E5.0)"), " -2.7", {into(i)}), std::nullopt);
  EXPECT_EQ(i, -2);
  std::array<char, 2> text;
  // A numeric descriptor with a text target throws instead of returning a field error.
  EXPECT_THROW(read_fields(Layout("(I2)"), "12", {into(text)}),
               std::invalid_argument);
}

// Values written by E, F and G read back as the value rounded to the digits
// the field shows.
TEST(LayoutRead, ReadAfterWrite) {
  // Values cover zero, both signs, rounding up across a power of ten (9999.6) and magnitudes that
  // need an exponent.
  const float values[] = {0.0f,     1.0f,    -1.0f,    0.5f,    12.5f,
                          -0.05f,   12345.f, 9999.6f,  1.0e-7f, 3.0e20f,
                          -273.15f, 0.1f,    99999.0f, 6.02e23f};
  struct Case {
    const char* layout;
    double relative;  // half a unit of the last digit shown, relative
    double absolute;  // or absolute, for F
  };
  const Case layouts[] = {{"(E15.7)", 5e-7, 0},   {"(G15.7)", 5e-7, 0},
                          {"(1P,E15.7)", 5e-8, 0}, {"(E10.3)", 5e-3, 0},
                          {"(G12.4)", 5e-4, 0},    {"(F30.10)", 0, 5e-11}};
  for (const auto& l : layouts) {
    const Layout layout(l.layout);
    for (float v : values) {
      SCOPED_TRACE(std::string(l.layout) + " " + std::to_string(v));
      const std::string text = format_lines(layout, {v}).front();
      if (text.find('*') != std::string::npos) continue;  // F too narrow
      float back = -1;
      EXPECT_EQ(read_fields(layout, text, {into(back)}), std::nullopt)
          << text;
      // The float read back adds its own rounding.
      const double tolerance =
          std::abs(v) * (l.relative + 1.2e-7) + l.absolute;
      EXPECT_NEAR(back, v, tolerance) << text;
    }
  }
}

// Each test gets a fresh unit table and a file path; the reading tests write their input with
// deck, which then connects unit 77 to it.
class LayoutReadUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    units::reset_for_tests();
    path_ = std::filesystem::temp_directory_path() /
            ("kestrel_layout_read_" + std::to_string(::getpid()) + ".txt");
  }
  void TearDown() override {
    // The unit is closed before its file is removed.
    units::close(kUnit);
    std::filesystem::remove(path_);
  }
  void deck(const std::string& text) {
    // The stream is a temporary destroyed at the end of this statement, so the text is written out
    // and the file closed before the unit opens it.
    std::ofstream(path_) << text;
    ASSERT_EQ(units::connect(kUnit, path_.string(), units::Form::Formatted),
              0);
  }
  static constexpr int kUnit = 77;
  std::filesystem::path path_;
};

TEST_F(LayoutReadUnit, ReadsLinesThenEnds) {
  deck("   12\n  -3\n");
  static const Layout kLayout("(I5)");
  int v = 0;
  // Each read consumes one line, and the third finds no line left and reports End.
  EXPECT_EQ(read(kUnit, kLayout, {into(v)}).status, ReadOutcome::Status::Ok);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(read(kUnit, kLayout, {into(v)}).status, ReadOutcome::Status::Ok);
  EXPECT_EQ(v, -3);
  EXPECT_EQ(read(kUnit, kLayout, {into(v)}).status, ReadOutcome::Status::End);
}

TEST_F(LayoutReadUnit, ErrorNamesFileLineAndColumns) {
  deck("    1\n    2  x\n");
  static const Layout kLayout("(I5,I5)");
  int a = 0, b = 0;
  EXPECT_EQ(read(kUnit, kLayout, {into(a), into(b)}).status,
            ReadOutcome::Status::Ok);
  const ReadOutcome bad = read(kUnit, kLayout, {into(a), into(b)});
  EXPECT_EQ(bad.status, ReadOutcome::Status::Error);
  // The message gives the path, the 1-based line number, the columns of the field and its text: '
  // x  ' is columns 6-10 of the second line.
  EXPECT_EQ(bad.message,
            path_.string() + ", line 2, columns 6-10: cannot read '  x  '");
}

TEST_F(LayoutReadUnit, WrittenLinesReadBack) {
  ASSERT_EQ(units::connect(kUnit, path_.string(), units::Form::Formatted), 0);
  static const Layout kLayout("(/,' *** WARNING: PACKING DENSITY = ',I4,' ***',/)");
  // The leading / writes an empty line, and the trailing / ends the text line and adds another
  // empty one; write_free then adds a line with the integer right-justified in twelve columns.
  write(kUnit, kLayout, {40});
  write_free(kUnit, {std::string_view("NO LABELS"), 3});
  units::close(kUnit);
  std::ifstream in(path_);
  std::string all((std::istreambuf_iterator<char>(in)),
                  std::istreambuf_iterator<char>());
  EXPECT_EQ(all,
            "\n *** WARNING: PACKING DENSITY =   40 ***\n\n"
            " NO LABELS           3\n");
}

TEST_F(LayoutReadUnit, SlashReadsTheNextLine) {
  deck("    1\n    2\n");
  int a = 0, b = 0;
  // The / moves to the next line within a single read, so this read takes both lines and the next
  // one finds End.
  EXPECT_EQ(read(kUnit, Layout("(I5,/,I5)"), {into(a), into(b)}).status,
            ReadOutcome::Status::Ok);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(read(kUnit, Layout("(I5,/,I5)"), {into(a), into(b)}).status,
            ReadOutcome::Status::End);
}

}  // namespace
}  // namespace kestrel
