// The library's fill callbacks reach the records of the run made active for
// the length of the run, and of no other.
#include "driver/active_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shading/dfnclr.h"
#include "shading/fillco.h"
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

// What SOFTFILL is given for a fill of `code` on its own: the colour index
// or intensity and the settings in force (the recording is reset).
struct Fill {
  int ici;
  rec::SoftfillState settings;
};
Fill fill_of_code(int code) {
  rec::reset();
  Fillco fillco;
  int ici = 0;
  dfnclr(fillco, code, ici);
  return {ici, rec::softfill()};
}

// The one area scanned, filled as the code of the active run's band 1
// asks and by nothing else.
void expect_filled_as(int code) {
  const std::vector<rec::SoftfillFill> fills = rec::softfill_fills();
  const Fill expected = fill_of_code(code);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].nra, 5);
  EXPECT_EQ(fills[0].ici, expected.ici);
  EXPECT_EQ(fills[0].settings, expected.settings);
}

TEST(ActiveRun, CallbacksActOnTheActiveRunOnly) {
  kestrel::Run first, second;
  first.fillcb.npats = second.fillcb.npats = 1;
  first.fillcb.ipat[0] = 120;   // solid colour 22
  second.fillcb.ipat[0] = 250;  // hatch of intensity 2
  ASSERT_EQ(fill_of_code(120).ici, 22);
  ASSERT_EQ(fill_of_code(250).ici, 2);
  rec::reset();
  {
    const ActiveRun active(second);
    EXPECT_EQ(active_run(), &second);
    scan_band_one();
    expect_filled_as(250);
    lbfill_of_active_run(2, xbox, ybox, 5, 9);
    EXPECT_EQ(second.pat, 1);
    EXPECT_EQ(first.pat, 0);
  }
  EXPECT_EQ(active_run(), nullptr);
  {
    rec::reset();
    const ActiveRun active(first);
    scan_band_one();
    expect_filled_as(120);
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
