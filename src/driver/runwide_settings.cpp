// The PLOTCHAR and AUTOGRAPH settings that hold for the whole run, made once
// after the workstation is opened.
#include "driver/runwide_settings.h"

#include <string_view>
#include <variant>

#include "driver/plot.h"
#include "graphics/ncarg.h"

namespace kestrel {

namespace {

struct PcReal { std::string_view name; float value; };
struct AgText { std::string_view name; std::string_view value; };
struct AgReal { std::string_view name; float value; };
using Setting = std::variant<PcReal, AgText, AgReal>;

// Applied in this order. 0.013333 and 0.026666 are meant as written, not as
// 1/75 and 2/75.
constexpr Setting kRunwide[] = {
    PcReal{"CL", 0.2f},
    AgText{"LINE/END.", "!"},
    AgReal{"LEFT/WIDTH/MANTISSA.", 0.02f},
    AgReal{"LEFT/WIDTH/EXPONENT.", 0.013333f},
    AgReal{"BOTTOM/WIDTH/MANTISSA.", 0.02f},
    AgReal{"BOTTOM/WIDTH/EXPONENT.", 0.013333f},
    // Top, left and bottom labels: the line numbers the titles are set on.
    AgText{"LABEL/NAME.", "T"},
    AgReal{"LINE/NUMBER.", 100.f},
    AgReal{"LINE/CHARACTER.", 0.026666f},
    AgText{"LABEL/NAME.", "L"},
    AgReal{"LINE/NUMBER.", 100.f},
    AgReal{"LINE/CHARACTER.", 0.026666f},
    AgText{"LABEL/NAME.", "B"},
    AgReal{"LINE/NUMBER.", -100.f},
    AgReal{"LINE/CHARACTER.", 0.026666f},
    AgReal{"GRID/LEFT.", 0.1f},
    AgReal{"GRID/RIGHT.", 0.9f},
    AgReal{"GRID/BOTTOM.", 0.1f},
    AgReal{"GRID/TOP.", 0.9f},
    // The axes end exactly at their extremes.
    AgReal{"X/NICE.", 0.f},
    AgReal{"Y/NICE.", 0.f},
    AgReal{"LABEL/CONTROL.", 1.f},
    AgReal{"LINE/MAXIMUM.", 80.f},
};

struct Apply {
  void operator()(const PcReal& s) const { ncarg::pcsetr(s.name, s.value); }
  void operator()(const AgText& s) const { ncarg::agsetc(s.name, s.value); }
  void operator()(const AgReal& s) const { ncarg::agsetf(s.name, s.value); }
};

}  // namespace

void runwide_settings() {
  for (const Setting& s : kRunwide) std::visit(Apply{}, s);
}

}  // namespace kestrel
