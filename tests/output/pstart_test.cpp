// pstart: GKS and workstation 1 on "gmeta", PostScript only when NCAROUTPUT
// is "PS" within its first 20 characters.
#include "output/pstart.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "graphics/recording.h"
#include "output/scoped_env.h"
#include "records/xit.h"

namespace {

using kestrel::testing::ScopedEnv;

// The whole vector is compared, so pstart must record exactly these calls in this order when
// output stays a metafile.
const std::vector<std::string> kMetafileCalls = {
    R"(SETUSV("MU",48))",   "GOPKS(6,0)", R"(NGSETC("ME","gmeta"))",
    "GOPWK(1,48,1)", "GACWK(1)", "GQOPS()"};
// Differs from the metafile list only by the four NGSETI calls before GOPWK and by GOPWK's last
// argument; every other call must match in place.
const std::vector<std::string> kPostScriptCalls = {
    R"(SETUSV("MU",48))",  "GOPKS(6,0)",          R"(NGSETC("ME","gmeta"))",
    R"(NGSETI("LX",13))",  R"(NGSETI("LY",103))", R"(NGSETI("UX",599))",
    R"(NGSETI("UY",689))", "GOPWK(1,48,26)",      "GACWK(1)",
    "GQOPS()"};

// One NCAROUTPUT setting: a nullopt value unsets the variable, and postscript picks which expected
// call list the run must produce.
struct Case {
  const char* what;
  std::optional<std::string> value;
  bool postscript;
};

// The test is case sensitive and looks at the start of the value: trailing blanks within the 20
// kept characters are ignored, but a leading blank or an extra letter gives the metafile.
const Case kCases[] = {
    {"unset", std::nullopt, false},
    {"empty", "", false},
    {"lower case", "ps", false},
    {"exact", "PS", true},
    {"trailing blank", "PS ", true},
    {"longer word", "PSX", false},
    {"other kind", "EPS", false},
    {"leading blank", " PS", false},
    // Only the first 20 characters are kept: what follows them is unseen.
    {"PS, blanks to 20, more text", "PS                  junk", true},
    {"PS, blanks to 19, more text", "PS                 junk", false},
};

TEST(Pstart, OpensTheWorkstationByNcaroutput) {
  // Resetting the recording before each call means the comparison sees only this run's calls;
  // ScopedEnv restores the variable when the iteration ends.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScopedEnv env("NCAROUTPUT", c.value);
    ncarg::recording::reset();
    kestrel::pstart();
    EXPECT_EQ(ncarg::recording::calls(),
              c.postscript ? kPostScriptCalls : kMetafileCalls);
  }
}

TEST(Pstart, KeepsTwentyCharactersOfTheValue) {
  ScopedEnv env("NCAROUTPUT", "PS                  junk");
  ncarg::recording::reset();
  kestrel::pstart();
  // A 24-character value keeps its first 20, "PS" and 18 blanks, so "junk" starting at the 21st
  // character never reaches envstr.
  EXPECT_EQ(kestrel::envstr(), std::string("PS") + std::string(18, ' '));

  ScopedEnv unset("NCAROUTPUT", std::nullopt);
  kestrel::pstart();
  // An unset variable leaves envstr as 20 blanks, not empty, so the stored value keeps a fixed
  // width; this ScopedEnv is undone before the outer one.
  EXPECT_EQ(kestrel::envstr(), std::string(20, ' '));
}

TEST(Pstart, AWorkstationNotOpenedAbortsTheRun) {
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  // For each preset GKS state 0, 1 and 2, pstart is expected to throw RunEnd with status 134 and
  // write exactly the one message to stderr; returning normally is a failure.
  for (int state : {0, 1, 2}) {
    SCOPED_TRACE(state);
    ncarg::recording::reset();
    ncarg::recording::preset_gks_state(state);
    ::testing::internal::CaptureStderr();
    try {
      kestrel::pstart();
      ADD_FAILURE() << "pstart returned";
    } catch (const kestrel::RunEnd& end) {
      EXPECT_EQ(end.exit_status, 134);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kestrel: the graphics workstation could not be opened on "
              "\"gmeta\"\n");
  }
}

}  // namespace
