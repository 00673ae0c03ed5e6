#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/plot.h"
#include "driver/runwide_settings.h"
#include "support/recording.h"

namespace kestrel {
namespace {

namespace rec = ncarg::recording;

TEST(RunwideSettings, AreMadeInOrder) {
  rec::reset();
  runwide_settings();
  const std::vector<std::string> expected = {
      R"(PCSETR("CL",0.2))",
      R"(AGSETC("LINE/END.","!"))",
      R"(AGSETF("LEFT/WIDTH/MANTISSA.",0.02))",
      R"(AGSETF("LEFT/WIDTH/EXPONENT.",0.013333))",
      R"(AGSETF("BOTTOM/WIDTH/MANTISSA.",0.02))",
      R"(AGSETF("BOTTOM/WIDTH/EXPONENT.",0.013333))",
      R"(AGSETC("LABEL/NAME.","T"))",
      R"(AGSETF("LINE/NUMBER.",100))",
      R"(AGSETF("LINE/CHARACTER.",0.026666))",
      R"(AGSETC("LABEL/NAME.","L"))",
      R"(AGSETF("LINE/NUMBER.",100))",
      R"(AGSETF("LINE/CHARACTER.",0.026666))",
      R"(AGSETC("LABEL/NAME.","B"))",
      R"(AGSETF("LINE/NUMBER.",-100))",
      R"(AGSETF("LINE/CHARACTER.",0.026666))",
      R"(AGSETF("GRID/LEFT.",0.1))",
      R"(AGSETF("GRID/RIGHT.",0.9))",
      R"(AGSETF("GRID/BOTTOM.",0.1))",
      R"(AGSETF("GRID/TOP.",0.9))",
      R"(AGSETF("X/NICE.",0))",
      R"(AGSETF("Y/NICE.",0))",
      R"(AGSETF("LABEL/CONTROL.",1))",
      R"(AGSETF("LINE/MAXIMUM.",80))",
  };
  EXPECT_EQ(rec::calls(), expected);
}

}  // namespace
}  // namespace kestrel
