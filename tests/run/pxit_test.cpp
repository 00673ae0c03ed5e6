// pxit: the failure notice on the picture, the graphics closed, the
// termination line, and the merge or the abort by the class of the status.
#include "run/termination.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/recording.h"
#include "io/ends.h"
#include "io/units.h"
#include "output/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using kestrel::testing::slurp;
using kestrel::testing::ScopedEnv;
using kestrel::testing::TempDir;
using kestrel::testing::spit;

const std::string kGmeta(2880, 'g');  // two metafile records

// Runs pxit in a scratch directory holding a "gmeta", with the listing on
// the file "listing".
class Pxit : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_start();
    spit("gmeta", kGmeta);
  }
  static void fresh_start() {
    kestrel::units::reset_for_tests();
    ncarg::recording::reset();
    ASSERT_EQ(kestrel::units::connect(6, "listing",
                                      kestrel::units::Form::Formatted),
              0);
  }
  void TearDown() override { kestrel::units::reset_for_tests(); }

  // The exit status pxit ends with; its standard error in `err`.
  int run(std::string_view name, int n) {
    ::testing::internal::CaptureStderr();
    int status = -1;
    try {
      kestrel::pxit(name, n);
    } catch (const kestrel::RunEnd& end) {
      status = end.exit_status;
    }
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }

  TempDir dir;
  ScopedEnv env{"NCAROUTPUT", std::nullopt};
  std::string err;
};

std::vector<std::string> marked(const std::string& amesg) {
  return {"SET(0,1,0,1,0,1,0,1,1)", R"(SETUSV("LW",2000))",
          R"(PWRITX(0.5,0.97,")" + amesg + R"(",39,30,0,0))", "FRAME()",
          "CLSGKS()"};
}

TEST_F(Pxit, NormalEndClosesWritesDashesAndMerges) {
  EXPECT_EQ(run("KESTREL", 0), 0);
  EXPECT_EQ(ncarg::recording::calls(), std::vector<std::string>{"CLSGKS()"});
  EXPECT_FALSE(std::filesystem::exists("fort.44"));
  EXPECT_EQ(slurp("listing"),
            "0--------  END  KESTREL " + std::string(72, '-') +
                "       0\n");
  EXPECT_EQ(slurp("aaasput"), kGmeta);
  EXPECT_EQ(err, "");
}

TEST_F(Pxit, ErrorMarksThePictureFlagsAndAbortsWithoutMerge) {
  EXPECT_EQ(run("KESTREL", -4), 134);
  EXPECT_EQ(ncarg::recording::calls(),
            marked("** XIT (      -4) CALLED FROM  KESTREL "));
  EXPECT_EQ(slurp("fort.44"), "NO\n");
  EXPECT_EQ(slurp("listing"),
            "0********  END  KESTREL " + std::string(72, '*') +
                "      -4\n");
  EXPECT_FALSE(std::filesystem::exists("aaasput"));
  EXPECT_EQ(slurp("gmeta"), kGmeta);
  EXPECT_EQ(err, "kestrel: run aborted by KESTREL with status -4\n"
                 "hint: card 1 asks for more than 28 explicit levels (FINC -29 or less): give at\n"
                 "hint: most 28, or a positive FINC for evenly spaced levels\n");
}

TEST_F(Pxit, StatusClassesAroundMinus100) {
  struct Case {
    int n;
    int exit_status;
    bool merged;
  };
  for (const Case c : {Case{-1, 134, false}, Case{-100, 134, false},
                       Case{-101, 0, true}, Case{-105, 0, true},
                       Case{5, 0, true}}) {
    SCOPED_TRACE(c.n);
    std::filesystem::remove("aaasput");
    std::filesystem::remove("fort.44");
    fresh_start();
    EXPECT_EQ(run("KESTREL", c.n), c.exit_status);
    EXPECT_EQ(std::filesystem::exists("aaasput"), c.merged);
    EXPECT_EQ(std::filesystem::exists("fort.44"), c.n < 0);
    // Every negative status, the final ones too, marks the picture.
    EXPECT_EQ(ncarg::recording::calls().size(), c.n < 0 ? 5u : 1u);
  }
}

TEST_F(Pxit, NameIsCutOrPaddedToEight) {
  EXPECT_EQ(run("CONLS", -3), 134);
  EXPECT_EQ(ncarg::recording::calls()[2],
            R"(PWRITX(0.5,0.97,"** XIT (      -3) CALLED FROM  CONLS   ",39,30,0,0))");

  fresh_start();
  EXPECT_EQ(run("LONGROUTINE", -102), 0);
  EXPECT_EQ(ncarg::recording::calls()[2],
            R"(PWRITX(0.5,0.97,"** XIT (    -102) CALLED FROM  LONGROUT",39,30,0,0))");
}

TEST_F(Pxit, FlagFileHoldsOnlyTheRecord) {
  spit("fort.44", "YES, FROM AN EARLIER STEP\n");
  EXPECT_EQ(run("KESTREL", -2), 134);
  EXPECT_EQ(slurp("fort.44"), "NO\n");
}

TEST_F(Pxit, FailedMergeEndsWith255) {
  std::filesystem::remove("gmeta");
  EXPECT_EQ(run("KESTREL", 0), 255);
  EXPECT_EQ(err, "Could not open 'gmeta' file\n");
  // The termination line was written before the merge.
  EXPECT_EQ(slurp("listing").substr(0, 16), "0--------  END  ");
}

}  // namespace
