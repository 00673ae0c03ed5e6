// Contour level selection and the program's label hooks against the real
// NCAR Graphics library: every path of conls installs parameters CONPACK
// accepts, CONPACK and AUTOGRAPH call the program's cpchhl and agpwrt, and
// the pictures render with Ghostscript and read back with med.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <algorithm>

#include "deck/cards.h"
#include "contour/conls.h"
#include "contour/contyr.h"
#include "driver/level_settings.h"
#include "graphics/ncarg.h"
#include "io/units.h"
#include "run/termination.h"
#include "support/child_process.h"
#include "support/keep_picture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNx = 30, kNy = 20;
constexpr int kFrames = 8;
float z[kNy][kNx];
float rwrk[15000];
int iwrk[7000];
int iam[2000000];  // the driver's area map size

// Highs and lows of about +-1300 x factor around 56.78 + base.
void fill_field(float base, float factor) {
  for (int j = 0; j < kNy; ++j)
    for (int i = 0; i < kNx; ++i)
      z[j][i] = base + factor * (1234.7f * std::sin(i * 0.25f) * std::cos(j * 0.3f) +
                                 56.78f);
}

struct Request {
  float flow, fhigh, finc;
  std::vector<float> arb;  // explicit levels when not empty
};

// One frame: the driver's order, contdf, CPRECT (so that ZMN/ZMX are this
// field's), conls, then lines and labels; AUTOGRAPH axes over it.
void contour_frame(const Request& r) {
  kestrel::Pppp p{};
  p.on = {false, false, true, true, true, true};
  kestrel::Arbi arbi;
  kestrel::Contyr contyr;
  if (!r.arb.empty()) {
    arbi.nreq = arbi.narb = static_cast<int>(r.arb.size());
    std::copy(r.arb.begin(), r.arb.end(), arbi.arb.begin());
  }
  ncarg::set(0.1f, 0.9f, 0.1f, 0.9f, 1.f, kNx, 1.f, kNy, 1);
  ncarg::arinam(iam, 2000000);
  kestrel::contdf(p, kestrel::Fillcb{});
  ncarg::cprect(&z[0][0], kNx, kNx, kNy, rwrk, 15000, iwrk, 7000);
  float finc = r.finc, cmax = 0, cmin = 0;
  kestrel::conls(arbi, contyr, r.flow, r.fhigh, finc, true, p, cmax, cmin);
  const int ncl = ncarg::cpgeti("NCL - NUMBER OF CONTOUR LEVELS");
  for (int i = 1; i <= ncl; ++i) {
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    ncarg::cpseti("CLU", 3);  // lines and labels, so cpchil is called too
  }
  ncarg::cpclam(&z[0][0], rwrk, iwrk, iam);
  ncarg::cplbam(&z[0][0], rwrk, iwrk, iam);
  ncarg::cpcldm_cpdrpl(&z[0][0], rwrk, iwrk, iam);
  ncarg::cplbdr(&z[0][0], rwrk, iwrk);
  const float xd[2] = {1.f, static_cast<float>(kNx)};
  const float yd[2] = {1.f, static_cast<float>(kNy)};
  ncarg::agstup(xd, 1, 0, 2, 1, yd, 1, 0, 2, 1);
  ncarg::anotat("RECORD NUMBER", "POSITION", 0, 0, 0);
  ncarg::agback();
  ncarg::frame();
}

// GKS opens once per process: draw in a child. Library messages go to its
// standard output, kept in "messages"; the listing goes to "listing".
[[noreturn]] void draw_everything(int wstype) {
  std::fflush(stdout);
  if (std::freopen("messages", "w", stdout) == nullptr) _exit(3);
  kestrel::units::connect(6, "listing", kestrel::units::Form::Formatted);
  fill_field(0.f, 1.f);
  ncarg::gopks(6, 0);
  ncarg::ngsetc("ME", "gmeta");
  ncarg::gopwk(1, 48, wstype);
  ncarg::gacwk(1);
  ncarg::cpsetc("HLT", "H:B:$ZDV$:E:'L:B:$ZDV$:E:");
  ncarg::cpsetr("SPV", 1.0e38f);
  contour_frame({-1000.f, 1000.f, 250.f, {}});  // uniform, zero level
  contour_frame({0.f, 1.0e6f, 10.f, {}});       // clipped and snapped
  contour_frame({-1300.f, 1300.f, 10.2f, {}});  // 255 levels
  contour_frame({0.f, 0.f, 0.f, {500.f, -200.f, 1000.f, -900.f}});
  // The initial table's two zero levels, and levels repeated on the cards
  // or by an interval finer than single precision: CPCLAM takes them.
  contour_frame({0.f, 50.f, 0.f, {}});
  contour_frame({0.f, 0.f, 0.f, {-500.f, 0.f, 0.f, 500.f, -500.f}});
  fill_field(1.0e6f, 0.1f);
  contour_frame({1.0e6f - 0.5f, 1.0e6f + 0.5f, 0.01f, {}});
  fill_field(0.f, 1.f);
  contour_frame({5000.f, 2000.f, 5.f, {}});     // empty range: "LIT"
  ncarg::clsgks();
  kestrel::units::close_all();
  std::fflush(stdout);
  _exit(0);
}

int run(const std::string& command) { return std::system(command.c_str()); }

void draw_in_child(const kestrel::testing::TempDir& dir, int wstype) {
  const int status =
      kestrel::testing::exit_status_in_child([&] { draw_everything(wstype); });
  ASSERT_NE(status, -2) << "the drawing process could not be started";
  ASSERT_NE(status, -1) << "the drawing process died";
  EXPECT_EQ(status, 0);
  // CONPACK ends the run with "ERROR" on a parameter it does not know or
  // a level count it refuses.
  const std::string messages = kestrel::testing::slurp(dir.path() / "messages");
  EXPECT_EQ(messages.find("ERROR"), std::string::npos) << messages;
  const std::string listing = kestrel::testing::slurp(dir.path() / "listing");
  EXPECT_NE(listing.find(" FLOW RESET FROM"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" WARNING: FINC IS LESS THAN TOLORANCE;"),
            std::string::npos)
      << listing;
  ASSERT_TRUE(fs::exists(dir.path() / "gmeta"));
}

TEST(ContourWithTheLibrary, EveryLevelPathDrawsToPostScript) {
  kestrel::testing::TempDir dir;
  draw_in_child(dir, 26);
  if (HasFatalFailure()) return;
  ASSERT_EQ(run("gs -q -dSAFER -dBATCH -dNOPAUSE -r60 -sDEVICE=png16m "
                "-sOutputFile=page%d.png gmeta"),
            0);
  for (int page = 1; page <= kFrames; ++page) {
    const fs::path png = dir.path() / ("page" + std::to_string(page) + ".png");
    ASSERT_TRUE(fs::exists(png)) << png;
    EXPECT_GT(fs::file_size(png), 1000u) << png;
  }
  EXPECT_FALSE(fs::exists(dir.path() / ("page" + std::to_string(kFrames + 1) + ".png")));
  for (int page = 1; page <= kFrames; ++page) {
    const std::string name = "page" + std::to_string(page) + ".png";
    kestrel::testing::keep_picture(dir.path() / name, "contour-" + name);
  }
}

TEST(ContourWithTheLibrary, WritesAMetafileThatMedReads) {
  kestrel::testing::TempDir dir;
  draw_in_child(dir, 1);
  if (HasFatalFailure()) return;
  ASSERT_EQ(run("med -e 'r gmeta' -e '1,$p' > frames.txt 2>&1"), 0);
  const std::string frames = kestrel::testing::slurp(dir.path() / "frames.txt");
  EXPECT_NE(frames.find("frame: " + std::to_string(kFrames) + ","), std::string::npos)
      << frames;
  EXPECT_EQ(frames.find("frame: " + std::to_string(kFrames + 1) + ","),
            std::string::npos)
      << frames;
}

}  // namespace
