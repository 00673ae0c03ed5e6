/*
 * Checks that Layout turns a layout string into a flat list of nodes. Repeat counts and groups are
 * expanded in place, quoted text becomes Literal nodes, and reversion() gives the node where items
 * beyond the layout resume. A malformed string throws std::invalid_argument naming the string and
 * the column of the fault.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "io/layout.h"

namespace kestrel {
namespace {

using Op = Layout::Op;

TEST(LayoutParse, RepeatCountsExpand) {
  const Layout layout("(10X,2I5,'A''B',1P,E10.1,/,:,A,A8,G12.4,F8.3)");
  const auto& n = layout.nodes();
  ASSERT_EQ(n.size(), 12u);
  EXPECT_EQ(n[0].op, Op::Skip);
  EXPECT_EQ(n[0].width, 10);
  EXPECT_EQ(n[1].op, Op::I);
  EXPECT_EQ(n[2].op, Op::I);
  EXPECT_EQ(n[2].width, 5);
  EXPECT_EQ(n[3].op, Op::Literal);
  EXPECT_EQ(n[3].text, "A'B");
  EXPECT_EQ(n[4].op, Op::ScaleP);
  EXPECT_EQ(n[4].scale, 1);
  EXPECT_EQ(n[5].op, Op::E);
  EXPECT_EQ(n[5].width, 10);
  EXPECT_EQ(n[5].decimals, 1);
  EXPECT_EQ(n[6].op, Op::Slash);
  EXPECT_EQ(n[7].op, Op::Colon);
  EXPECT_EQ(n[8].op, Op::A);
  EXPECT_EQ(n[8].width, 0);
  EXPECT_EQ(n[9].width, 8);
  EXPECT_EQ(n[10].op, Op::G);
  EXPECT_EQ(n[11].op, Op::F);
  EXPECT_EQ(layout.reversion(), 0u);
}

TEST(LayoutParse, GroupsExpandAndMarkWhereTheLayoutResumes) {
  // I1 is node 0, 2(I2,'x') fills nodes 1-4 and (I3) is node 5, the last top-level group, so
  // reversion is 5; in the second layout the outer group starts at node 1, and its inner group
  // does not move the mark.
  const Layout layout("(I1,2(I2,'x'),(I3))");
  const auto& n = layout.nodes();
  ASSERT_EQ(n.size(), 6u);
  EXPECT_EQ(n[3].width, 2);
  EXPECT_EQ(n[5].width, 3);
  EXPECT_EQ(layout.reversion(), 5u);
  EXPECT_EQ(Layout("(I1,2(I2,(I4)))").reversion(), 1u);
}

// Every layout the program uses compiles.
TEST(LayoutParse, ProgramLayouts) {
  const char* layouts[] = {
      "(10X,5E10.0,1X,2I2,2I5,I1,2I2)",
      "(20A1,2E10.0,20A1,2E10.0)",
      "(80A1)",
      "(' ',80A1)",
      "(10X,I1,I4,7I5)",
      "(15X,7I5)",
      "(10X,7G10.4)",
      "(10X,7E10.0)",
      "('0',A8,'  END  ',A8,9A8,I8)",
      "(' ARITHMETIC MEAN',G12.4,:,/,'  GEOMETRIC MEAN',G12.4)",
      "(/,' *** WARNING: PACKING DENSITY = ',I4,' ***',/)",
      "('0',8X,'    STEP  NAME LEVEL  LX  LY  KHEM NPACK',/,' ',2X,A4,I10,"
      "2X,A4,I6,2I4,2I6)",
      "(' ',A4,I10,2X,A4,5I6)",
      "('0',A4,I10,2X,A4,5I6,5X,' BUFFER IS TOO SMALL',I6)",
      "('CONTOUR FROM ',F10.3,'    TO ',F10.3,'   CONTOUR INTERVAL OF ',"
      "F10.3,'   PT(3,3)= ',F10.3)",
      "('0')", "(1P,E10.1)", "(F8.3)", "(F7.2)", "(F6.1)", "(I7)", "(E8.2)",
      "(I5)", "(I4)", "(F5.1)", "(F5.2)", "(A,I3,A,A,A)", "(A8)", "(I8)",
      "(A2)", "('0** ',512A1)", "(' ** ',512A1)", "('0** ',A512)",
      "(/,'*** WARNING: RECONSTRUCTED COMMAND LINE TRUNCATED',' TO 512 "
      "CHARACTERS.')",
      "(/,'*** WARNING: FILE NAME ',/,4X,A128,/,'*** TRUNCATED ON "
      "RECONSTRUCTED COMMAND LINE.')",
      "(A80)", "(A)",
  };
  for (const char* l : layouts) {
    SCOPED_TRACE(l);
    EXPECT_NO_THROW(Layout{l});
  }
  // The literal plus 512 expanded A1 nodes makes 513.
  EXPECT_EQ(Layout("('0** ',512A1)").nodes().size(), 513u);
}

TEST(LayoutParse, BlanksAndLowerCase) {
  // Blanks outside quotes are skipped and lower-case descriptors are accepted, but blanks inside
  // quotes are kept.
  const Layout layout(" ( 2 i 5 , f8.3, ' a b ' ) ");
  ASSERT_EQ(layout.nodes().size(), 4u);
  EXPECT_EQ(layout.nodes()[2].op, Op::F);
  EXPECT_EQ(layout.nodes()[3].text, " a b ");
}

// A malformed layout names itself and the column of the fault.
struct BadCase {
  const char* layout;
  int column;
};

TEST(LayoutParse, MalformedLayoutsThrow) {
  // Columns count from 1: "(I5" fails at column 4, just past its end, and "(2'ab')" fails at the
  // quote in column 3, because a repeat count cannot precede text.
  const BadCase cases[] = {
      {"I5", 1},          {"(I5", 4},        {"(I5))", 5},
      {"(Q5)", 2},        {"(I)", 3},        {"(E10)", 5},
      {"(F8.)", 5},       {"(I5,)", 5},      {"(,I5)", 2},
      {"('abc)", 2},      {"(0I5)", 2},      {"(I5 I5)", 5},
      {"(2'ab')", 3},     {"(I0)", 3},       {"(5H HELLO)", 3},
      {"(I999999999)", 3}, {"(2(I5)", 7},
      // Nested repeats that would expand beyond reason.
      {"(100000(100000I1))", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    try {
      Layout layout(c.layout);
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(std::string("\"") + c.layout + "\""),
                std::string::npos)
          << what;
      EXPECT_NE(what.find("column " + std::to_string(c.column)),
                std::string::npos)
          << what;
    }
  }
}

}  // namespace
}  // namespace kestrel
