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
