// The record tool run as a user runs it: pack a text file, list and dump
// the result, and the messages and statuses of bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using namespace kestrel::testing;

const std::string kTool = KESTREL_BINARY_DIR "/kestrel-rec";

struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun run(const std::string& args) {
  const std::string cmd = kTool + " " + args + " >out.txt 2>err.txt";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp("out.txt"), slurp("err.txt")};
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

TEST(KestrelRec, PackListAndDumpRoundTrip) {
  TempDir dir;
  spit("rows.txt", "1 2 3.5\n\n4 5 6.25\n");
  ASSERT_EQ(run("pack --name TEMP --step 10 --level 500 --npack 1 rows.txt data.rec").status, 0);
  const ToolRun list = run("list data.rec");
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(lines(list.out), (std::vector<std::string>{
      "     1 GRID         10 TEMP    500      3      1      0      1",
      "     2 GRID         11 TEMP    500      3      1      0      1"}));
  const ToolRun dump = run("dump data.rec 2");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(lines(dump.out), (std::vector<std::string>{
      "record      2 GRID         11 TEMP    500      3      1      0      1",
      "4", "5", "6.25"}));
}

TEST(KestrelRec, DumpShowsValuesAsTheReaderDecodesThem) {
  TempDir dir;
  spit("rows.txt", "0 0.1 1\n");
  ASSERT_EQ(run("pack --npack 4 rows.txt data.rec").status, 0);
  const ToolRun dump = run("dump data.rec");
  ASSERT_EQ(dump.status, 0) << dump.err;
  // 0.1 as code 6554 of 16 bits over 0..1, printed so that it reads back.
  const float tenth = static_cast<float>(0.0 + 1.0 / 65535 * 6554);
  char want[32];
  std::snprintf(want, sizeof want, "%.9g", static_cast<double>(tenth));
  EXPECT_EQ(lines(dump.out), (std::vector<std::string>{
      "record      1 GRID          0           0      3      1      0      4",
      "0", want, "1"}));
}

TEST(KestrelRec, BadInputIsNamedAndFails) {
  TempDir dir;
  spit("bad.txt", "1 2\n3 x4 5\n");
  ToolRun r = run("pack bad.txt out.rec");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "bad.txt:2: malformed number 'x4'\n");

  r = run("list missing.rec");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "missing.rec: cannot open: No such file or directory\n");

  spit("rows.txt", "1 2 3\n");
  ASSERT_EQ(run("pack rows.txt good.rec").status, 0);
  const std::string good = slurp("good.rec");
  spit("cut.rec", good.substr(0, good.size() - 5));
  r = run("dump cut.rec");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cut.rec: corrupt file at byte 72 (labelled record 1)"),
            std::string::npos) << r.err;

  std::string dense = good;
  dense[4 + 63] = 33;  // NPACK 33 in the label
  spit("npack.rec", dense);
  r = run("list npack.rec");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("npack.rec: record 1 has a label the reader refuses"),
            std::string::npos) << r.err;
  EXPECT_NE(r.err.find("    33"), std::string::npos) << r.err;  // the label line
  EXPECT_EQ(r.out, "");

  EXPECT_EQ(run("dump good.rec 2").status, 1);
  EXPECT_EQ(run("frobnicate x").status, 2);
  EXPECT_EQ(run("pack --npack 40 rows.txt x.rec").status, 2);
}

// KESTREL would end the run with -104 at the first row of another length:
// pack refuses it, naming its line and the first row's.
TEST(KestrelRec, PackRefusesARowOfAnotherLength) {
  TempDir dir;
  spit("rows.txt", "1 2 3\n\n4 5 6\n7 8\n");
  const ToolRun r = run("pack rows.txt out.rec");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rows.txt:4: 2 numbers, but the first row (line 1) holds 3; "
                   "kestrel needs every row the same length\n");
  EXPECT_FALSE(std::filesystem::exists("out.rec"));
}

// A damaged tail: every whole record before it is shown, as the program
// draws them, and then the damage is reported (status 1).
TEST(KestrelRec, DamagedTailShowsTheGoodRecordsFirst) {
  TempDir dir;
  spit("rows.txt", "1 2 3\n4 5 6\n7 8 9\n");
  ASSERT_EQ(run("pack --npack 1 rows.txt good.rec").status, 0);
  const std::string good = slurp("good.rec");
  const std::size_t record = good.size() / 3;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"cut label", good.substr(0, 2 * record + 30)},
               {"cut data record", good.substr(0, 2 * record + 80)},
               {"label without data", good.substr(0, 2 * record + 72)},
               {"trailing bytes", good.substr(0, 2 * record) + "xyz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    spit("damaged.rec", c.bytes);
    ToolRun r = run("list damaged.rec");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out).size(), 2u) << r.out;
    EXPECT_NE(r.err.find("damaged.rec: corrupt file at byte"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("(labelled record 3)"), std::string::npos) << r.err;
    r = run("dump damaged.rec");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out).size(), 8u) << r.out;
    EXPECT_EQ(lines(r.out).back(), "6");
    EXPECT_EQ(run("dump damaged.rec 2").status, 0);
  }
}

// Values too small for a normal binary32 number are flushed to zero, as
// the program's floating-point mode does.
TEST(KestrelRec, DumpFlushesSubnormalValues) {
  TempDir dir;
  spit("rows.txt", "1e-40 -1e-42 1.5e-38\n");
  ASSERT_EQ(run("pack --npack 0 rows.txt tiny.rec").status, 0);
  const ToolRun dump = run("dump tiny.rec");
  ASSERT_EQ(dump.status, 0) << dump.err;
  const std::vector<std::string> l = lines(dump.out);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[1], "0");
  EXPECT_EQ(l[2], "-0");
  char normal[32];  // the smallest range of normal numbers is kept
  std::snprintf(normal, sizeof normal, "%.9g",
                static_cast<double>(static_cast<float>(1.5e-38)));
  EXPECT_EQ(l[3], normal);
}

}  // namespace
