// pstart: GKS and workstation 1 on "gmeta", PostScript only when NCAROUTPUT
// is "PS" within its first 20 characters, the upright cairo pages for "PDF",
// "PNG", "SVG" and "EPS".
#include "run/workstation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/recording.h"
#include "io/ends.h"
#include "output/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using kestrel::testing::ScopedEnv;
using kestrel::testing::slurp;
using kestrel::testing::spit;
using kestrel::testing::TempDir;

using ncarg::recording::Workstation;

constexpr int kPostScript = 26;
constexpr int kPng = 41;

// The page settings that apply to a workstation of the type: the picture's
// square in points on a PostScript page; the whole 1000 by 1000 image of a
// PNG, in pixels; none for the others.
std::map<std::string, int> page_settings(int type) {
  if (type == kPostScript) return {{"LX", 13}, {"LY", 103}, {"UX", 599}, {"UY", 689}};
  if (type == kPng) return {{"LX", 0}, {"LY", 0}, {"UX", 1000}, {"UY", 1000}};
  return {};
}

// pstart opened and activated workstation 1 of type `type` on connection 48
// (also the metafile unit), named "gmeta", with the type's page settings;
// and asked GKS's state only after activating it, once.
void expect_opened(int type) {
  const std::vector<Workstation> opened = ncarg::recording::workstations();
  ASSERT_EQ(opened.size(), 1u);
  const Workstation& w = opened[0];
  EXPECT_EQ(w.wkid, 1);
  EXPECT_EQ(w.conid, 48);
  EXPECT_EQ(w.wtype, type);
  EXPECT_TRUE(w.gks_open);
  EXPECT_TRUE(w.active);
  EXPECT_EQ(w.usv, (std::map<std::string, int>{{"MU", 48}}));
  EXPECT_EQ(w.ng_texts, (std::map<std::string, std::string>{{"ME", "gmeta"}}));
  EXPECT_EQ(w.ng_ints, page_settings(type));
  if (type == kPng) EXPECT_EQ(w.image_size, (std::array<int, 2>{1000, 1000}));
  else EXPECT_EQ(w.image_size, std::nullopt);
  // Opening before activating, and the check of the opening after both.
  std::vector<std::string> order;
  for (const std::string& call : ncarg::recording::calls())
    for (const char* step : {"GOPKS(", "GOPWK(", "GACWK(", "GQOPS("})
      if (call.rfind(step, 0) == 0) order.push_back(step);
  EXPECT_EQ(order, (std::vector<std::string>{"GOPKS(", "GOPWK(", "GACWK(", "GQOPS("}));
}

struct Case {
  const char* what;
  std::optional<std::string> value;
  int type;
};

const Case kCases[] = {
    {"unset", std::nullopt, 1},
    {"empty", "", 1},
    {"lower case", "ps", 1},
    {"exact", "PS", kPostScript},
    {"trailing blank", "PS ", kPostScript},
    {"longer word", "PSX", 1},
    {"leading blank", " PS", 1},
    // Only the first 20 characters are kept: what follows them is unseen.
    {"PS, blanks to 20, more text", "PS                  junk", kPostScript},
    {"PS, blanks to 19, more text", "PS                 junk", 1},
    // The library's cairo workstations: upright pages.
    {"PDF", "PDF", 42},
    {"PNG", "PNG", kPng},
    {"SVG", "SVG", 47},
    {"EPS", "EPS", 45},
    {"PDF, trailing blank", "PDF ", 42},
    {"lower-case png", "png", 1},
    {"longer word PNGX", "PNGX", 1},
};

// The kind a test opened would be merged by a later test's pxit.
class Pstart : public ::testing::Test {
 protected:
  void TearDown() override { kestrel::reset_workstation_for_tests(); }
};

TEST_F(Pstart, OpensTheWorkstationByNcaroutput) {
  TempDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScopedEnv env("NCAROUTPUT", c.value);
    ncarg::recording::reset();
    kestrel::pstart(kestrel::output_kind_from_environment());
    expect_opened(c.type);
  }
}

// The run keeps 20 characters of NCAROUTPUT: what follows them does not
// count, and an unset variable is all blanks.
TEST_F(Pstart, KeepsTwentyCharactersOfTheValue) {
  TempDir dir;
  EXPECT_EQ(kestrel::envstr_of("PS                  junk"),
            std::string("PS") + std::string(18, ' '));
  EXPECT_EQ(kestrel::envstr_of(nullptr), std::string(20, ' '));

  // The workstation follows the 20 characters: "PS" then 18 blanks is
  // PostScript whatever comes after them.
  ScopedEnv env("NCAROUTPUT", "PS                  junk");
  ncarg::recording::reset();
  kestrel::pstart(kestrel::output_kind_from_environment());
  expect_opened(kPostScript);
}

// The exit status of the end pstart throws; -1 (a failure) when it returns.
int status_pstart_ends_with() {
  try {
    kestrel::pstart(kestrel::output_kind_from_environment());
  } catch (const kestrel::RunEnd& end) {
    return end.exit_status;
  }
  ADD_FAILURE() << "pstart returned";
  return -1;
}

TEST_F(Pstart, AWorkstationNotOpenedAbortsTheRun) {
  TempDir dir;
  ScopedEnv env("NCAROUTPUT", std::nullopt);
  for (int state : {0, 1, 2}) {
    SCOPED_TRACE(state);
    ncarg::recording::reset();
    ncarg::recording::preset_gks_state(state);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(status_pstart_ends_with(), 134);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kestrel: the graphics workstation could not be opened on "
              "\"gmeta\"\n");
  }
}

// Every run draws into files of its own: what an earlier run left under
// the run file names of the kind is removed before the workstation opens,
// and a name that can neither be removed nor written ends the run with 255
// before anything is drawn or merged.
TEST_F(Pstart, FilesOfAnEarlierRunAreRemovedOrTheRunEnds) {
  struct Case {
    const char* value;
    const char* name;
    bool fifo;       // a pipe nobody reads (else a directory)
  };
  const Case refused[] = {{"PDF", "gmeta.pdf", false},
                          {"PS", "gmeta", true},
                          {nullptr, "gmeta", false},
                          {"PNG", "gmeta.000002.png", true},
                          {"SVG", "gmeta.svg", false}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedEnv env("NCAROUTPUT", c.value ? std::optional<std::string>(c.value)
                                        : std::nullopt);
    if (c.fifo)
      ASSERT_EQ(::mkfifo(c.name, 0600), 0);
    else
      std::filesystem::create_directory(c.name);
    ncarg::recording::reset();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(status_pstart_ends_with(), 255);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("kestrel: '" + std::string(c.name) + "' cannot be written to (", 0), 0u)
        << err;
    EXPECT_TRUE(ncarg::recording::workstations().empty()) << "the workstation was opened";
  }

  TempDir dir;
  ScopedEnv env("NCAROUTPUT", "PNG");
  for (const char* stale : {"gmeta.png", "gmeta.000001.png", "gmeta.000012.png"})
    spit(stale, "stale");
  spit("gmeta.pdf", "another kind's: kept");
  ncarg::recording::reset();
  kestrel::pstart(kestrel::output_kind_from_environment());
  for (const char* stale : {"gmeta.png", "gmeta.000001.png", "gmeta.000012.png"})
    EXPECT_FALSE(std::filesystem::exists(stale)) << stale;
  EXPECT_EQ(slurp("gmeta.pdf"), "another kind's: kept");

  // A link at a run file's name (another user may have planted it) is
  // never written through: the run ends before the workstation opens.
  ASSERT_EQ(::symlink("elsewhere/gmeta.000003.png", "gmeta.000003.png"), 0);
  ncarg::recording::reset();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(status_pstart_ends_with(), 255);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "kestrel: 'gmeta.000003.png' is a symbolic link: the run's drawing "
            "is never written through a link (remove it)\n");
  EXPECT_TRUE(std::filesystem::is_symlink("gmeta.000003.png"));
}

}  // namespace
