/*
 * Sets CONPACK's contour-level parameters for one contour pass. contdf loads fillcb's levels as
 * fixed lines without labels and stops CONPACK from making its own mapping. level_settings reads
 * NCL back from CONPACK and sets each level's width and label use, so it must follow contdf.
 */
#include "driver/level_settings.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "contour/coincident_levels.h"
#include "contour/contyr.h"
#include "deck/cards.h"
#include "graphics/ncarg.h"
#include "io/free_form.h"
#include "io/layout.h"
#include "run/guards.h"

namespace kestrel {

// ---- CONPACK's default state before every contour pass ------------------------------

void contdf(const Pppp& switches, const Fillcb& fillcb) {
  // Both are 0, so CONPACK neither calls SET nor chooses levels; the mapping already in force and
  // the CLV values below are used.
  ncarg::cpseti("SET - DO-SET-CALL FLAG", 0);
  ncarg::cpseti("CLS - CONTOUR LEVEL SELECTION FLAG", 0);
  const std::span<const float> levels = fillcb.levels();
  const int n = static_cast<int>(levels.size());
  ncarg::cpseti("NCL - NUMBER OF CONTOUR LEVELS", n);
  for (int i = 1; i <= n; ++i) {
    const float clev = levels[static_cast<std::size_t>(i - 1)];
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    ncarg::cpsetr("CLV - CONTOUR LEVEL VALUES", clev);
    ncarg::cpseti("CLU - CONTOUR LEVEL USE FLAGS", 1);  // line, no label
    // Negative levels get this dash pattern unless odd lines are heavy.
    if (!switches.heavy_odd_lines() && clev < 0.0f) ncarg::cpsetc("CLD", "$$$$''");
  }
  // The initial table's last two levels are both 0.
  separate_coincident_levels(levels);
}

// ---- The line width and label use of every level ------------------------------------

namespace {

constexpr const char* kPai = "PAI - PARAMETER ARRAY INDEX";
constexpr const char* kCll = "CLL - CONTOUR LINE LINE WIDTH";

// CONPACK names a parameter by its first three characters only, so the short "CLL" sets the same
// line width.
void set_level(int i, float width, int use, const char* cll = kCll) {
  ncarg::cpseti(kPai, i);
  ncarg::cpsetr(cll, width);
  ncarg::cpseti("CLU", use);
}

// On the process's own standard output, not unit 6, even when unit 6 is
// bound to a file.
void say_no_labels_line() {
  const std::string line = free_form({std::string_view("NO LABELS")}) + "\n";
  std::FILE* out = standard_output();
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

}  // namespace

void level_settings(const Pppp& switches, const Contyr& contyr, bool nozero, bool say_no_labels) {
  const int ncl = ncarg::cpgeti("NCL - NUMBER OF CONTOUR LEVELS");
  // When NCL is even, level NCL is even-numbered, but the loop below stops at NCL-1. For NCL = 6
  // this line sets level 6 and the loop sets levels 2 and 4. CLU 3 draws both the line and its
  // label.
  if (ncl % 2 == 0) set_level(ncl, 2.f, 3);
  for (int i = 2; i <= ncl - 1; i += 2) set_level(i, 2.f, 3);
  const float odd_width = switches.heavy_odd_lines() ? 2.f : 0.5f;
  for (int i = 1; i <= ncl; i += 2) set_level(i, odd_width, 1, "CLL");

  // Without line labels, every level falls back to CLU 1, undoing the 3 set above.
  if (!switches.line_labels()) {
    if (say_no_labels) say_no_labels_line();
    for (int i = 1; i <= ncl; ++i) {
      ncarg::cpseti(kPai, i);
      ncarg::cpseti("CLU", 1);
    }
  }
  // CLU 0 leaves the zero level undrawn.
  if (contyr.izero > 0 && nozero) {
    ncarg::cpseti(kPai, contyr.izero);
    ncarg::cpseti("CLU", 0);
    ncarg::cpsetr("CLL", 0.f);
  }
}

}  // namespace kestrel
