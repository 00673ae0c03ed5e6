/*
 * Checks the information label's fixed-width text and the calls finish_frame records: a SET of the
 * whole frame, the label drawn by PCHIQU when its switch is on, then AGBACK and FRAME. Each
 * FinishFrame test starts from reset recording and units, so rec::calls() holds only that frame's
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck/cards.h"
#include "driver/drawing_support.h"
#include "driver/frame.h"
#include "driver/field.h"
#include "driver/level_extremes.h"
#include "driver/plot.h"
#include "support/recording.h"
#include "io/units.h"

namespace kestrel {
namespace {

using testing_support::has_call;
using testing_support::in_order;
using testing_support::ListingFile;
namespace rec = ncarg::recording;

TEST(InfoLabel, Text) {
  struct Case {
    float cmin, cmax, finc, pt33;
    std::string text;
  };
  // The second case overflows: 1.0e7 does not fit its field and prints as asterisks, while
  // -3.14159 rounds to -3.142.
  const Case cases[] = {
      {0.f, 0.f, 5.f, 1.25f,
       "CONTOUR FROM      0.000    TO      0.000   CONTOUR INTERVAL OF      "
       "5.000   PT(3,3)=      1.250"},
      {-20.f, 1.0e7f, 0.5f, -3.14159f,
       "CONTOUR FROM    -20.000    TO **********   CONTOUR INTERVAL OF      "
       "0.500   PT(3,3)=     -3.142"},
  };
  for (const Case& c : cases) {
    const std::string t = info_label_text(c.cmin, c.cmax, c.finc, c.pt33);
    EXPECT_EQ(t.size(), 100u);
    // The 95 characters of text are padded with five spaces to make 100.
    EXPECT_EQ(t, c.text + std::string(5, ' '));
  }
}

class FinishFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    rec::reset();
    units::reset_for_tests();
    // Switches 0 and 1 are off and 2 to 5 are on; switch 3 turns the information label on or off.
    pppp.on = {false, false, true, true, true, true};
  }
  Pppp pppp;
  LevelExtremes level_extremes;
  LabelWords last_label{};
};

TEST_F(FinishFrame, InformationLabelAxesEchoFrame) {
  ListingFile listing;
  Card1 c1;
  c1.finc = 5.f;
  level_extremes = {-10.f, 40.f};
  // The last argument, 2.5, is the value shown after PT(3,3).
  finish_frame(c1, pppp, level_extremes, last_label, 2.5f);
  const std::string label =
      "CONTOUR FROM    -10.000    TO     40.000   CONTOUR INTERVAL OF      "
      "5.000   PT(3,3)=      2.500     ";
  const std::vector<std::string> expected = {
      "SET(0.01,0.99,0.01,0.99,0.01,0.99,0.01,0.99,1)",
      "PCHIQU(0.5,0.015,\"" + label + "\",0.007,0,0)",
      "AGBACK()",
      "FRAME()",
  };
  EXPECT_EQ(rec::calls(), expected);
}

TEST_F(FinishFrame, NoInformationLabelWhenSwitchedOff) {
  ListingFile listing;
  pppp.on[3] = false;
  finish_frame(Card1{}, pppp, level_extremes, last_label, 0.f);
  EXPECT_FALSE(has_call(rec::calls(), "PCHIQU"));
  EXPECT_TRUE(in_order(rec::calls(), {"SET(", "AGBACK()", "FRAME"}));
}

TEST_F(FinishFrame, FirstAnnotationOnlyPlotShowsZeroExtremes) {
  ListingFile listing;
  Card1 c1;
  c1.kplot = 4;
  c1.finc = 2.f;
  // With kind 4, level_extremes is never set, so the label shows both extremes as 0.000.
  finish_frame(c1, pppp, level_extremes, last_label, 1.f);
  EXPECT_TRUE(has_call(rec::calls(),
                       "PCHIQU(0.5,0.015,\"CONTOUR FROM      0.000    TO      "
                       "0.000   CONTOUR INTERVAL OF      2.000"));
}

}  // namespace
}  // namespace kestrel
