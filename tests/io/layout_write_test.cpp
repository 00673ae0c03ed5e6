/*
 * Checks writing through Layout: format_lines renders items under a layout into a vector of lines,
 * and format_buffer renders them into a fixed-size string. Each descriptor kind is tested alone,
 * then whole layouts with groups, slashes, colons and reversion. A field too narrow for its value
 * is filled with asterisks.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "io/layout.h"

namespace kestrel {
namespace {

// One value under a one-descriptor layout, and the line it writes. The
// expected texts were checked against gfortran's run-time where it has one.
struct WriteCase {
  const char* layout;
  Value value;
  const char* expected;
};

// Every one-descriptor case must give exactly one line; an empty result returns "" so the
// comparison fails instead of calling front on an empty vector.
std::string written(const char* layout, const Value& v) {
  const auto lines = format_lines(Layout(layout), {v});
  EXPECT_EQ(lines.size(), 1u) << layout;
  return lines.empty() ? "" : lines.front();
}

void check(const std::vector<WriteCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(written(c.layout, c.value), c.expected);
  }
}

TEST(LayoutWrite, Integer) {
  // The width counts the sign: -1000 needs five columns, so I4 overflows to asterisks while -999
  // fits exactly.
  check({
      {"(I8)", -4, "      -4"},
      {"(I5)", 0, "    0"},
      {"(I4)", -999, "-999"},
      {"(I4)", -1000, "****"},
      {"(I7)", 12345678, "*******"},
      {"(I7)", 1234567, "1234567"},
      {"(I2)", 7, " 7"},
  });
}

TEST(LayoutWrite, Fixed) {
  // Rounding can carry into a new digit: 9.999 under F5.2 becomes 10.00, which still fits, while
  // 999.96 under F5.1 would need six columns and gives asterisks.
  check({
      {"(F8.3)", 0.5f, "   0.500"},
      {"(F6.1)", -1234.5f, "******"},
      {"(F7.2)", -1234.5f, "*******"},
      {"(F8.2)", -1234.5f, "-1234.50"},
      {"(F5.1)", 12.25f, " 12.2"},   // an exact tie goes to the even digit
      {"(F5.1)", 12.35f, " 12.4"},   // 12.35f is 12.3500003...
      {"(F5.1)", 12.35, " 12.3"},    // and 12.35 (double) 12.3499999...
      {"(F4.2)", 0.125f, "0.12"},
      {"(F4.2)", 0.625f, "0.62"},
      {"(F3.0)", 2.5f, " 2."},
      {"(F3.0)", 3.5f, " 4."},
      {"(F2.0)", 0.6f, "1."},
      {"(F5.0)", 0.4f, "   0."},
      {"(F4.1)", 0.05f, " 0.1"},
      {"(F5.2)", -0.5f, "-0.50"},
      {"(F4.2)", -0.5f, "-.50"},     // no room for the 0
      {"(F6.3)", -0.0001f, "-0.000"},  // the minus is kept
      {"(F6.3)", -0.0f, "-0.000"},
      {"(F8.3)", 2.0005f, "   2.000"},  // 2.0005f is 2.000499963...
      {"(F8.3)", 2.0005, "   2.001"},
      {"(F10.3)", 1.0e38f, "**********"},
      {"(F5.2)", 9.999f, "10.00"},
      {"(F5.1)", 99.96f, "100.0"},
      {"(F5.1)", 999.96f, "*****"},
      {"(F7.2)", 3, "   3.00"},  // an integer item under F
  });
}

TEST(LayoutWrite, Exponent) {
  // The mantissa is written as 0.ddd; when the exponent needs three digits the E is dropped to
  // make room, so 1.0e100 prints as 0.100+101, and -12345 under E8.2 loses its leading 0.
  check({
      {"(E8.2)", -12345.0f, "-.12E+05"},
      {"(E8.2)", 12345.0f, "0.12E+05"},
      {"(E7.2)", -12345.0f, "*******"},
      {"(E10.3)", 0.0f, " 0.000E+00"},
      {"(E10.3)", 0.00012345f, " 0.123E-03"},
      {"(E9.2)", 0.125f, " 0.12E+00"},
      {"(E9.2)", 0.375f, " 0.38E+00"},
      {"(E10.1)", 0.95f, "   0.9E+00"},  // 0.95f is 0.94999998...
      {"(E10.3)", 0.9996f, " 0.100E+01"},
      {"(E12.3)", 1.0e100, "   0.100+101"},
      {"(E12.3)", 1.0e-100, "   0.100E-99"},
      {"(E12.3)", 1.0e300, "   0.100+301"},
      {"(E12.3)", -1.0e-300, "  -0.100-299"},
  });
}

TEST(LayoutWrite, ExponentWithoutDecimals) {
  // With no decimals the mantissa shows only '0.', so only the exponent tells the magnitude: 360
  // is 0.36E+03 and prints as 0.E+03.
  check({
      {"(E10.0)", 360.0f, "    0.E+03"},
      {"(E10.0)", -90.0f, "   -0.E+02"},
      {"(E10.0)", 0.0f, "    0.E+00"},
      {"(E10.0)", 1.0f, "    0.E+01"},
      {"(E10.0)", 0.05f, "    0.E-01"},
  });
}

TEST(LayoutWrite, ScaleFactor) {
  // 1P moves one digit before the point and lowers the exponent by one, so 12000 is 1.2E+04; under
  // F it multiplies the shown value by ten, so 12.5 gives 125.000.
  check({
      {"(1P,E10.1)", 12000.0f, "   1.2E+04"},
      {"(1P,E10.1)", -0.0005f, "  -5.0E-04"},
      {"(1P,E10.1)", 0.0004f, "   4.0E-04"},
      {"(1P,E10.1)", 0.0f, "   0.0E+00"},
      {"(1P,E10.1)", 9.96f, "   1.0E+01"},
      {"(1PE10.1)", 12000.0f, "   1.2E+04"},
      {"(1P,G12.4)", 12345.0f, "  1.2345E+04"},
      {"(1P,G12.4)", 12.5f, "   12.50    "},  // no effect on the fixed form
      {"(1P,F8.3)", 12.5f, " 125.000"},
  });
}

TEST(LayoutWrite, General) {
  // G uses the fixed form when the value, rounded to d significant digits, is at least 0.1 and
  // below 10 to the d, and then puts four blanks where the exponent would go: 12.5 under G12.4 is
  // 12.50 in eight columns plus four blanks. The rounded value decides the range, so 9999.6
  // becomes 10000 and switches to the exponent form.
  check({
      {"(G12.4)", 12.5f, "   12.50    "},
      {"(G12.4)", 0.05f, "  0.5000E-01"},
      {"(G12.4)", 12345.0f, "  0.1234E+05"},
      {"(G12.4)", 0.0f, "   0.000    "},
      {"(G12.4)", -0.0f, "  -0.000    "},
      {"(G12.4)", 9999.6f, "  0.1000E+05"},  // rounds up out of F range
      {"(G12.4)", 99999.0f, "  0.1000E+06"},
      {"(G12.4)", 0.09996f, "  0.9996E-01"},
      {"(G12.4)", 0.099999f, "  0.1000    "},  // rounds up into F range
      {"(G12.4)", 0.1f, "  0.1000    "},
      {"(G12.4)", 0.5f, "  0.5000    "},
      {"(G12.4)", 1.0f, "   1.000    "},
      {"(G12.4)", 1000.0f, "   1000.    "},
      {"(G12.4)", 10000.0f, "  0.1000E+05"},
      {"(G10.4)", -1234.5f, "-1234.    "},
      {"(G8.4)", 12345.0f, "********"},
      {"(G6.4)", 12.5f, "******"},
      {"(G10.1)", 0.0f, "    0.    "},
      {"(G10.1)", 5.0f, "    5.    "},
      {"(G12.3)", 12.25f, "    12.2    "},
  });
}

TEST(LayoutWrite, NotFiniteReals) {
  // Infinity is spelled out when it fits, shortened to Inf in a narrower field, and shown as
  // asterisks below that; NaN is right-justified like a number.
  const float inf = std::numeric_limits<float>::infinity();
  check({
      {"(E10.3)", inf, "  Infinity"},
      {"(E10.3)", -inf, " -Infinity"},
      {"(E4.1)", inf, " Inf"},
      {"(F2.0)", inf, "**"},
      {"(E10.3)", std::numeric_limits<float>::quiet_NaN(), "       NaN"},
  });
}

TEST(LayoutWrite, Text) {
  // A shorter Aw keeps the leftmost characters, a wider one right-justifies, and a bare A writes
  // the text at its own length.
  check({
      {"(A3)", std::string_view("ABCDEF"), "ABC"},
      {"(A8)", std::string_view("ABC"), "     ABC"},
      {"(A2)", std::string_view("AB"), "AB"},
      {"(A)", std::string_view("ANY LENGTH "), "ANY LENGTH "},
      {"(I4)", std::string_view("AB"), "****"},  // a text under I shows
  });
}

// Whole layouts of the program with their items.
struct LinesCase {
  const char* layout;
  Values items;
  std::vector<std::string> expected;
};

TEST(LayoutWrite, Lines) {
  // The colon ends the line when no items remain, and each slash starts a new line. When the items
  // outlast the layout, it resumes at its reversion node on a new line: (I3,(I3,I2)) writes 1 2 3,
  // then the pairs 4 5 and 6 7 from the inner group.
  const std::vector<LinesCase> cases = {
      {"('0')", {}, {"0"}},
      {"(' ARITHMETIC MEAN',G12.4,:,/,'  GEOMETRIC MEAN',G12.4)",
       {12.5f},
       {" ARITHMETIC MEAN   12.50    "}},
      {"(' ARITHMETIC MEAN',G12.4,:,/,'  GEOMETRIC MEAN',G12.4)",
       {12.5f, 0.05f},
       {" ARITHMETIC MEAN   12.50    ", "  GEOMETRIC MEAN  0.5000E-01"}},
      {"(/,' *** WARNING: PACKING DENSITY = ',I4,' ***',/)",
       {40},
       {"", " *** WARNING: PACKING DENSITY =   40 ***", ""}},
      {"('0',A8,'  END  ',A8,9A8,I8)",
       {std::string_view("KESTREL"), std::string_view("  "),
        std::string_view("1"), std::string_view("2"), std::string_view("3"),
        std::string_view("4"), std::string_view("5"), std::string_view("6"),
        std::string_view("7"), std::string_view("8"), std::string_view("9"),
        -4},
       {"0 KESTREL  END          "
        "       1       2       3       4       5       6       7       8"
        "       9      -4"}},
      {"(I3,5X)", {1}, {"  1"}},  // an X at the end adds nothing
      {"(3I3)", {1, 2, 3, 4, 5, 6, 7}, {"  1  2  3", "  4  5  6", "  7"}},
      // Items beyond the layout take it up again from the last top-level
      // group.
      {"(I3,(I3,I2))", {1, 2, 3, 4, 5, 6, 7}, {"  1  2 3", "  4 5", "  6 7"}},
      {"(2(I3,I2))", {1, 2, 3, 4, 5, 6, 7}, {"  1 2  3 4", "  5 6  7"}},
      {"(' ',A4,I10,2X,A4,5I6)",
       {std::string_view("GRID"), 12, std::string_view("TEMP"), 500, 10, 20,
        0, 1},
       {" GRID        12  TEMP   500    10    20     0     1"}},
      {"('CONTOUR FROM ',F10.3,'    TO ',F10.3,'   CONTOUR INTERVAL OF ',"
       "F10.3,'   PT(3,3)= ',F10.3)",
       {-5.0f, 5.0f, 0.5f, 1.25f},
       {"CONTOUR FROM     -5.000    TO      5.000   CONTOUR INTERVAL OF"
        "      0.500   PT(3,3)=      1.250"}},
      {"('0',8X,'    STEP  NAME LEVEL  LX  LY  KHEM NPACK',/,' ',2X,A4,I10,"
       "2X,A4,I6,2I4,2I6)",
       {std::string_view("GRID"), 12, std::string_view("TEMP"), 500, 10, 20,
        0, 1},
       {"0            STEP  NAME LEVEL  LX  LY  KHEM NPACK",
        "   GRID        12  TEMP   500  10  20     0     1"}},
      {"(/,'*** WARNING: FILE NAME ',/,4X,A128,/,'*** TRUNCATED ON "
       "RECONSTRUCTED COMMAND LINE.')",
       {std::string_view("f")},
       {"", "*** WARNING: FILE NAME ", "    " + std::string(127, ' ') + "f",
        "*** TRUNCATED ON RECONSTRUCTED COMMAND LINE."}},
      {"(/,'*** WARNING: RECONSTRUCTED COMMAND LINE TRUNCATED',' TO 512 "
       "CHARACTERS.')",
       {},
       {"", "*** WARNING: RECONSTRUCTED COMMAND LINE TRUNCATED TO 512 "
            "CHARACTERS."}},
      {"(A,I3,A,A,A)",
       {std::string_view("UNIT"), 11, std::string_view(" FILE "),
        std::string_view("data"), std::string_view(".")},
       {"UNIT 11 FILE data."}},
      // A layout with no items writes its text up to the first data
      // descriptor.
      {"(' ARITHMETIC MEAN',G12.4)", {}, {" ARITHMETIC MEAN"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(format_lines(Layout(c.layout), c.items), c.expected);
  }
}

TEST(LayoutWrite, CharacterRuns) {
  // append_chars adds the text as separate one-character items; the 512A1 run stops at its first
  // unused A1 instead of writing blanks.
  static const Layout kEcho("(' ',80A1)");
  Values items;
  append_chars(items, "CARD TEXT");
  EXPECT_EQ(format_lines(kEcho, items),
            std::vector<std::string>{" CARD TEXT"});

  // More characters than the run: the layout begins again on a new line.
  static const Layout kLine("(80A1)");
  // The 100 characters fill the 80 A1 nodes, then restart the layout for the last 20.
  const std::string text(100, 'x');
  Values many;
  append_chars(many, text);
  EXPECT_EQ(format_lines(kLine, many),
            (std::vector<std::string>{std::string(80, 'x'),
                                      std::string(20, 'x')}));

  static const Layout kNotice("('0** ',512A1)");
  Values notice;
  append_chars(notice, "ABORT");
  EXPECT_EQ(format_lines(kNotice, notice),
            std::vector<std::string>{"0** ABORT"});
}

TEST(LayoutWrite, LayoutWithoutDataDescriptorDoesNotLoop) {
  // No descriptor takes the items: the layout is written once.
  EXPECT_EQ(format_lines(Layout("('X')"), {1, 2}),
            std::vector<std::string>{"X"});
}

TEST(LayoutWrite, Buffer) {
  // The result is exactly the given width, padded with blanks or cut from the right: F5.1 writes '
  // 2.5', which is padded to eight characters or cut to '  2'.
  static const Layout kLabel("(F5.1)");
  EXPECT_EQ(format_buffer(kLabel, 8, {2.5f}), "  2.5   ");
  EXPECT_EQ(format_buffer(kLabel, 3, {2.5f}), "  2");
  EXPECT_EQ(format_buffer(Layout("(A2)"), 2, {std::string_view("ABC")}),
            "AB");
  // Only the first line goes into the buffer.
  EXPECT_EQ(format_buffer(Layout("(I2,/,I2)"), 4, {1, 2}), " 1  ");
}

}  // namespace
}  // namespace kestrel
