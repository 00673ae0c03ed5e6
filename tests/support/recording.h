// The recording stand-in of the graphics binding, linked by unit tests in
// place of NCAR Graphics. Every call is logged as one line such as
//   CPSETI("PAI - PARAMETER ARRAY INDEX",3)
//   CPSETR("CLL - CONTOUR LINE LINE WIDTH",0.5)
// (strings in double quotes, reals in their shortest round-trip form,
// arrays summarised as noted in ncarg_recording.cpp).
//
// The stand-in also keeps the parameter state that the library would keep,
// so that a routine can read back what it set: CONPACK's per-level
// parameters are stored under the current "PAI" index, everything else by
// the name's first three characters (two for PLOTCHAR and SOFTFILL).
// Tests preset values a routine reads (ZMN, ZMX, CTM, ZDV, PW, ...) with
// the preset functions.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/ncarg.h"

namespace ncarg::recording {

// Forget all calls and all parameter state.
void reset();
// The calls made since the last reset() or take(), in order.
const std::vector<std::string>& calls();
// The calls made so far, clearing the log (parameter state is kept).
std::vector<std::string> take();

// Preset what the getters answer. Names are matched like the library does.
void preset_cp_int(std::string_view name, int value);
void preset_cp_real(std::string_view name, float value);
void preset_cp_text(std::string_view name, std::string_view value);
void preset_pc_int(std::string_view name, int value);
void preset_pc_real(std::string_view name, float value);
void preset_ag_window(float left, float right, float bottom, float top);
void preset_getset(const SetState& s);
// What drawn_extent answers until the next frame advance.
void preset_drawn_extent(const Extent& e);
// What GQOPS answers; 3 (a workstation active) unless preset.
void preset_gks_state(int state);
// Queue a library error: NERRO answers 1 and SEMESS the message until
// ERROF clears it; then the next queued one, if any.
void preset_pending_error(std::string_view message);

// One area as ARSCAM hands it to the fill callback: its vertex count and
// its (identifier, group) pairs.
struct ScanArea {
  int ncra = 5;
  std::vector<int> iarea;
  std::vector<int> igrp;
};
// The areas every later ARSCAM hands to its callback, in order (none
// unless preset). The vertices are those of a unit square.
void preset_scan_areas(std::vector<ScanArea> areas);
// When on, CPRECT sets ZMN and ZMX to the range of the field it is given
// (its MZDT x NZDT values, the first dimension KZDT), leaving out the
// special value "SPV", as the library does; off (the default), they keep
// what was preset.
void simulate_field_range(bool on);
// label_boxes answers that CONPACK's label list cannot be read.
void simulate_unreadable_label_list(bool on);

// AUTOGRAPH's parameters as the calls left them (nothing where none was
// set): ag_real("X/NICE."), and a line of a label, chosen by LABEL/NAME.
// and LINE/NUMBER. when it was set, by ag_real(ag_line_key("T", 100,
// "LINE/CHARACTER.")).
std::optional<float> ag_real(std::string_view name);
std::optional<std::string> ag_text(std::string_view name);
std::string ag_line_key(std::string_view label, float line, std::string_view name);

// The colour table as the calls of GSCR left it (index: red, green, blue),
// and the fill-area style GSFAIS set last (0 until one is set).
std::map<int, std::array<float, 3>> colour_table();
int fill_area_style();

// The shortest text that reads back as the same float ("0.002", "1e+38").
std::string real_text(float v);

}  // namespace ncarg::recording

// ---- What SOFTFILL, LABELBAR, PLOTCHAR's texts and the GKS workstation
// hold, read back from the calls logged since the last reset() or take()
// (the stand-in keeps these only in its log), and the line width. ----
#include <iosfwd>

namespace ncarg::recording {

// SOFTFILL's parameters by their first two characters ("DO", "AN", "SP",
// "TY", "CH"), the dot pattern of SFSETP (64 digits, the first index
// fastest; empty until set) and the clipping of GSCLIP, as the calls left
// them; nothing where none was set.
struct SoftfillState {
  std::map<std::string, int> ints;
  std::map<std::string, float> reals;
  std::string pattern;
  std::optional<int> clipping;
  bool operator==(const SoftfillState&) const = default;
};
SoftfillState softfill();
// How a test failure shows one.
void PrintTo(const SoftfillState& s, std::ostream* os);

// Each SFSGFA in order: the area's vertex count, the scratch sizes, the
// colour index or intensity, and what was in force when it filled.
struct SoftfillFill {
  int nra = 0, nst = 0, nnd = 0, ici = 0;
  SoftfillState settings;
  std::optional<float> line_width;  // as GSLWSC set it, if it did
};
std::vector<SoftfillFill> softfill_fills();

// Each LBLBAR in order: its arguments (the fill indices of its NBOX boxes,
// its NLBS labels without trailing blanks) and what was in force when it
// drew.
struct LabelBar {
  int ihov = 0;
  float xleb = 0, xreb = 0, ybeb = 0, ytib = 0;
  int nbox = 0;
  float wsfb = 0, hsfb = 0;
  std::vector<int> lfin;
  int iftp = 0;
  std::vector<std::string> llbs;
  int nlbs = 0, lbab = 0;
  std::map<std::string, float> lb_reals;  // LBSETR, by the name's first three
  std::optional<float> line_width;        // as GSLWSC set it, if it did
  SoftfillState softfill;
  std::map<std::string, int> pc_ints;  // PCSETI, by the name's first two
};
std::vector<LabelBar> label_bars();

// Each PCHIQU in order, and the PLOTCHAR parameters the logged calls had set
// when it drew (by the name's first two characters).
struct DrawnText {
  float x = 0, y = 0;
  std::string text;
  float size = 0, angd = 0, cntr = 0;
  std::map<std::string, float> pc_reals;
  std::map<std::string, int> pc_ints;
};
std::vector<DrawnText> drawn_texts();

// Each workstation GOPWK opened, in order, and the settings that applied to
// it: NGSETI/NGSETC, NGC_PIXCONFIG and SETUSV in force when it was opened
// (names by their first two characters).
struct Workstation {
  int wkid = 0, conid = 0, wtype = 0;
  bool gks_open = false;  // GOPKS came before it was opened
  bool active = false;    // GACWK of its identifier came after it was opened
  std::map<std::string, int> ng_ints;
  std::map<std::string, std::string> ng_texts;
  std::map<std::string, int> usv;
  std::optional<std::array<int, 2>> image_size;
};
std::vector<Workstation> workstations();

// The line width GSLWSC left (1 until one is set); logs nothing.
float line_width();

}  // namespace ncarg::recording

// ---- CONPACK's state read without a call, now or at an earlier call ------------------
namespace ncarg::recording {

// CONPACK's parameters as one moment left them: a plain parameter by its
// name, a per-level one by its name and "PAI" index; nothing where none
// was set.
class ConpackState {
 public:
  std::optional<float> real(std::string_view name, int level = 0) const;
  std::optional<int> integer(std::string_view name, int level = 0) const;
  std::optional<std::string> text(std::string_view name, int level = 0) const;
  // The indices at which the per-level parameter `name` was set, ascending.
  std::vector<int> levels_with(std::string_view name) const;
  // The three-character names of the plain parameters set, sorted.
  std::vector<std::string> plain_names() const;

  // Filled by the stand-in; keys as the stand-in keeps them ("CP:CLV").
  std::map<std::string, int> ints;
  std::map<std::string, float> reals;
  std::map<std::string, std::string> texts;
  std::map<std::pair<std::string, int>, int> level_ints;
  std::map<std::pair<std::string, int>, float> level_reals;
  std::map<std::pair<std::string, int>, std::string> level_texts;
};

// The state now, presets included; reading it logs no call.
ConpackState conpack();
// What the logged calls since the last reset() or take() set, alone:
// presets and earlier calls left out.
ConpackState conpack_logged();
// The state the logged CPSETI/CPSETR/CPSETC calls since the last reset() or
// take() had made when each call beginning with `prefix` was made, one per
// such call in order. Presets are not in the log: they read as nothing.
std::vector<ConpackState> conpack_at(std::string_view prefix);
// The line width scale in force at each call beginning with `prefix`, in
// order, as the logged GSLWSC calls since the last reset() or take() left
// it (1 before the first).
std::vector<float> line_width_at(std::string_view prefix);

}  // namespace ncarg::recording
