// contdf: install the shading limits as CONPACK's default level table.
#include "deck/cards.h"
#include "driver/contdf.h"

#include <algorithm>
#include <span>

#include "contour/coincident_levels.h"
#include "graphics/ncarg.h"

namespace kestrel {

void contdf(const Pppp& switches, const Fillcb& fillcb) {
  ncarg::cpseti("SET - DO-SET-CALL FLAG", 0);
  ncarg::cpseti("CLS - CONTOUR LEVEL SELECTION FLAG", 0);
  // The pattern card's band count is not checked where it is read; fillcb
  // holds 28 limits, so no more than 28 levels can be installed.
  const int n = std::clamp(fillcb.npats, 0, static_cast<int>(fillcb.clev.size()));
  ncarg::cpseti("NCL - NUMBER OF CONTOUR LEVELS", n);
  for (int i = 1; i <= n; ++i) {
    const float clev = fillcb.clev[static_cast<std::size_t>(i - 1)];
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    ncarg::cpsetr("CLV - CONTOUR LEVEL VALUES", clev);
    ncarg::cpseti("CLU - CONTOUR LEVEL USE FLAGS", 1);  // line, no label
    if (!switches.heavy_odd_lines() && clev < 0.0f) ncarg::cpsetc("CLD", "$$$$''");
  }
  // The initial table's last two levels are both 0.
  separate_coincident_levels(
      std::span<const float>(fillcb.clev.data(), static_cast<std::size_t>(n)));
}

}  // namespace kestrel
