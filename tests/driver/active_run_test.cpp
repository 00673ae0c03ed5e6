// The library's fill callbacks reach the records of the run made active for
// the length of the run, and of no other.
#include "driver/active_run.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recording.h"

namespace kestrel {
namespace {

namespace rec = ncarg::recording;

float xbox[5] = {0.1f, 0.2f, 0.2f, 0.1f, 0.1f};
float ybox[5] = {0.1f, 0.1f, 0.2f, 0.2f, 0.1f};

// One area of band 1 of the contour group, as ARSCAM hands it over.
void scan_band_one() {
  int ncra = 5, iarea = 1, igrp = 3, nids = 1;
  pattern_of_active_run(xbox, ybox, &ncra, &iarea, &igrp, &nids);
}

TEST(ActiveRun, CallbacksActOnTheActiveRunOnly) {
  kestrel::Run first, second;
  first.fillcb.npats = second.fillcb.npats = 1;
  first.fillcb.ipat[0] = 120;   // solid colour 22
  second.fillcb.ipat[0] = 250;  // hatch of intensity 2
  rec::reset();
  {
    const ActiveRun active(second);
    EXPECT_EQ(active_run(), &second);
    scan_band_one();
    EXPECT_EQ(rec::calls().back(), "SFSGFA(5,15,25,2)");
    lbfill_of_active_run(2, xbox, ybox, 5, 9);
    EXPECT_EQ(second.pat, 1);
    EXPECT_EQ(first.pat, 0);
  }
  EXPECT_EQ(active_run(), nullptr);
  {
    const ActiveRun active(first);
    scan_band_one();
    EXPECT_EQ(rec::calls().back(), "SFSGFA(5,15,25,22)");
  }
}

TEST(ActiveRun, OutsideARunTheCallbacksFillNothing) {
  rec::reset();
  scan_band_one();
  lbfill_of_active_run(2, xbox, ybox, 5, 9);
  EXPECT_TRUE(rec::calls().empty());
}

}  // namespace
}  // namespace kestrel
