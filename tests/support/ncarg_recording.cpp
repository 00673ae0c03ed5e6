// The recording implementation of the graphics binding (see recording.h).
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/ncarg.h"
#include "support/recording.h"

namespace ncarg {
namespace {

// Everything the recording binding remembers between calls, in one process-wide object; reset()
// replaces it whole, so every field's initializer is also its value at the start of each test.
struct State {
  // One line per library call in call order, written as NAME(arg,arg,...) by record(); the
  // read-back functions further down replay this log rather than reading the fields.
  std::vector<std::string> log;
  // Plain parameters by their short key; per-level CONPACK parameters by
  // key and "PAI" index.
  std::map<std::string, int> ints;
  std::map<std::string, float> reals;
  std::map<std::string, std::string> texts;
  // Keyed by ("CP:" key, PAI index), so CLV at level 2 and CLV at level 3 are separate entries;
  // parameters that are not per level go to ints, reals and texts instead.
  std::map<std::pair<std::string, int>, int> level_ints;
  std::map<std::pair<std::string, int>, float> level_reals;
  std::map<std::pair<std::string, int>, std::string> level_texts;
  // Left, right, bottom, top, in the order aggetp hands them back; preset_ag_window overwrites all
  // four.
  std::array<float, 4> ag_window{0.1f, 0.9f, 0.1f, 0.9f};
  // What getset answers until set() or preset_getset changes it: viewport and window both 0 to 1,
  // and 1 as the last value.
  SetState set_state{0, 1, 0, 1, 0, 1, 0, 1, 1};
  float line_width = 1.0f;
  int gks_state = 3;  // what GQOPS answers: a workstation active
  std::deque<std::string> pending_errors;  // SETER messages still to come
  std::vector<recording::ScanArea> scan_areas;  // what ARSCAM hands on
  // When false, cprect only logs, and ZMN and ZMX keep whatever was preset.
  bool field_range = false;  // CPRECT sets ZMN and ZMX
  // Makes label_boxes answer with no list at all instead of an empty one.
  bool label_list_unreadable = false;
  Extent drawn;  // what drawn_extent answers, until a frame advance
  // AUTOGRAPH's parameters as set, those of a label's line under the label
  // and line LABEL/NAME. and LINE/NUMBER. chose last.
  std::map<std::string, float> ag_reals;
  std::map<std::string, std::string> ag_texts;
  // The label and line number chosen last by LABEL/NAME. and LINE/NUMBER.; ag_key files the line
  // parameters under them.
  std::string ag_label;
  float ag_line = 0;
  // The colour table as GSCR left it, and the fill-area style of GSFAIS.
  std::map<int, std::array<float, 3>> colours;
  int fill_area_style = 0;
};

// A function-local static, so the state is built on first use and shared by every call in the
// process.
State& state() {
  static State s;
  return s;
}

// The first n characters of name with ASCII letters raised to upper case, e.g. ("clv - contour
// level values", 3) gives "CLV"; a shorter name is kept whole.
std::string upper_key(std::string_view name, size_t n) {
  std::string k(name.substr(0, std::min(n, name.size())));
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

// CONPACK's parameter arrays, indexed by the current "PAI".
bool per_level(const std::string& k) {
  // Compared with the key after its "CP:" prefix, that is, the three-letter upper-cased name.
  static const char* const kArrays[] = {"CLC", "CLD", "CLL", "CLU", "CLV",
                                        "LLC", "LLT", "AIA", "AIB", "LIT"};
  for (const char* a : kArrays)
    if (k == a) return true;
  return false;
}

// CONPACK keys of three letters and PLOTCHAR keys of two share the ints and reals maps; the "CP:"
// and "PC:" prefixes keep them apart.
std::string cp_key(std::string_view name) { return "CP:" + upper_key(name, 3); }
std::string pc_key(std::string_view name) { return "PC:" + upper_key(name, 2); }

// The array index at which per-level parameters are read and written; PAI is itself kept by name,
// and 0 is used while it has never been set.
int pai() {
  auto it = state().ints.find("CP:PAI");
  return it == state().ints.end() ? 0 : it->second;
}

// A CONPACK parameter kept as the library keeps it: in the array of its
// level where it is one, else by its name.
template <typename V>
void cp_keep(std::string_view name, int level, V value, std::map<std::string, V>& whole,
             std::map<std::pair<std::string, int>, V>& levels) {
  // The name is cut to three letters first, so "CLV" and "CLV - CONTOUR LEVEL VALUES" land on the
  // same entry; a later set at the same level replaces the earlier value.
  const std::string k = cp_key(name);
  if (per_level(k.substr(3))) levels[{k, level}] = std::move(value);
  else whole[k] = std::move(value);
}
// A CONPACK parameter as kept, or nothing where none was set.
template <typename V>
std::optional<V> cp_held(std::string_view name, int level, const std::map<std::string, V>& whole,
                         const std::map<std::pair<std::string, int>, V>& levels) {
  const std::string k = cp_key(name);
  // A per-level name set only at other levels gives nothing here, never another level's value.
  if (per_level(k.substr(3))) {
    auto it = levels.find({k, level});
    if (it == levels.end()) return std::nullopt;
    return it->second;
  }
  auto it = whole.find(k);
  if (it == whole.end()) return std::nullopt;
  return it->second;
}

// Argument formatting for the log.
std::string arg(int v) { return std::to_string(v); }
// Reals are written in their shortest round-trip form, so 1.0f logs as "1" and 0.75f as "0.75".
std::string arg(float v) { return recording::real_text(v); }
// Texts are wrapped in double quotes; the log parsers below rely on them to keep a comma inside a
// text from splitting the arguments.
std::string arg(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Each argument goes through the arg() overload for its type, so only int, float and text
// arguments can be logged.
template <typename... Args>
void record(std::string_view name, const Args&... args) {
  std::string line(name);
  line += '(';
  bool first = true;
  ((line += (first ? "" : ","), line += arg(args), first = false), ...);
  line += ')';
  state().log.push_back(std::move(line));
}

}  // namespace

namespace recording {

std::string real_text(float v) {
  char buf[32];
  // to_chars with no format gives the shortest text that reads back as the same float; 32 bytes
  // hold any such text.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void reset() { state() = State{}; }
void preset_drawn_extent(const Extent& e) { state().drawn = e; }
const std::vector<std::string>& calls() { return state().log; }
// Hands back the log so far and leaves it empty; settings logged before the swap are then unseen
// by every replay below, while live fields such as line_width keep them.
std::vector<std::string> take() {
  std::vector<std::string> out;
  out.swap(state().log);
  return out;
}
// Presets are stored as the matching CPSETx would store them but write nothing to the log, so
// conpack() sees them and conpack_logged() does not.
void preset_cp_int(std::string_view name, int value) {
  cp_keep(name, pai(), value, state().ints, state().level_ints);
}
void preset_cp_real(std::string_view name, float value) {
  cp_keep(name, pai(), value, state().reals, state().level_reals);
}
void preset_cp_text(std::string_view name, std::string_view value) {
  cp_keep(name, pai(), std::string(value), state().texts, state().level_texts);
}
void preset_pc_int(std::string_view name, int value) {
  state().ints[pc_key(name)] = value;
}
void preset_pc_real(std::string_view name, float value) {
  state().reals[pc_key(name)] = value;
}
std::string ag_line_key(std::string_view label, float line, std::string_view name) {
  return "LABEL " + std::string(label) + " LINE " + real_text(line) + " " + std::string(name);
}
std::map<int, std::array<float, 3>> colour_table() { return state().colours; }
int fill_area_style() { return state().fill_area_style; }
std::optional<float> ag_real(std::string_view name) {
  auto it = state().ag_reals.find(std::string(name));
  if (it == state().ag_reals.end()) return std::nullopt;
  return it->second;
}
std::optional<std::string> ag_text(std::string_view name) {
  auto it = state().ag_texts.find(std::string(name));
  if (it == state().ag_texts.end()) return std::nullopt;
  return it->second;
}
void preset_ag_window(float left, float right, float bottom, float top) {
  state().ag_window = {left, right, bottom, top};
}
void preset_getset(const SetState& s) { state().set_state = s; }
void preset_gks_state(int s) { state().gks_state = s; }
void preset_pending_error(std::string_view message) {
  state().pending_errors.emplace_back(message);
}
void preset_scan_areas(std::vector<ScanArea> areas) {
  state().scan_areas = std::move(areas);
}
void simulate_field_range(bool on) { state().field_range = on; }
void simulate_unreadable_label_list(bool on) { state().label_list_unreadable = on; }

}  // namespace recording

void gopks(int errfil, int bufsize) { record("GOPKS", errfil, bufsize); }
void gopwk(int wkid, int conid, int wtype) {
  record("GOPWK", wkid, conid, wtype);
}
void gacwk(int wkid) { record("GACWK", wkid); }
// Answers the preset state, 3 unless preset_gks_state changed it.
int gqops() {
  record("GQOPS");
  return state().gks_state;
}
// Each colour index keeps the last red, green and blue given for it; colour_table() hands back a
// copy of the whole table.
void gscr(int wkid, int ci, float r, float g, float b) {
  state().colours[ci] = {r, g, b};
  record("GSCR", wkid, ci, r, g, b);
}
void gsfais(int ints) {
  state().fill_area_style = ints;
  record("GSFAIS", ints);
}
void gslwsc(float lwidth) {
  state().line_width = lwidth;
  record("GSLWSC", lwidth);
}
// Always reports no error, with the width last set by gslwsc, 1 at the start.
void gqlwsc(int& err, float& lwidth) {
  err = 0;
  lwidth = state().line_width;
  record("GQLWSC");
}
void gsclip(int clsw) { record("GSCLIP", clsw); }
void gstxfp(int font, int prec) { record("GSTXFP", font, prec); }

void ngsetc(std::string_view name, std::string_view value) {
  record("NGSETC", name, value);
}
void ngseti(std::string_view name, int value) { record("NGSETI", name, value); }

// The last set() is what getset() answers afterwards.
void set(float vl, float vr, float vb, float vt, float wl, float wr, float wb,
         float wt, int lf) {
  state().set_state = {vl, vr, vb, vt, wl, wr, wb, wt, lf};
  record("SET", vl, vr, vb, vt, wl, wr, wb, wt, lf);
}
void setusv(std::string_view name, int value) { record("SETUSV", name, value); }
SetState getset() {
  record("GETSET");
  return state().set_state;
}
void set_image_size(int width, int height) { record("NGC_PIXCONFIG", width, height); }
// A frame advance clears the extent that drawn_extent reports.
void frame() {
  record("FRAME");
  start_extent();
}
// Observations of the drawing, not calls of the library: not logged.
Extent drawn_extent() { return state().drawn; }
// The conversions are the library's; the stand-in has none to speed up.
FastConversions::FastConversions() = default;
FastConversions::~FastConversions() = default;

void start_extent() { state().drawn = Extent{}; }
void clsgks() { record("CLSGKS"); }
void pwritx(float x, float y, std::string_view text, int isize, int iori,
            int icnt) {
  // The logged length is the text's own size, not a count passed in by the caller.
  record("PWRITX", x, y, text, static_cast<int>(text.size()), isize, iori,
         icnt);
}

namespace {

// The parameters of one line of a label are those of the label and line
// chosen last; the lines' end mark and length are AUTOGRAPH's own.
std::string ag_key(std::string_view name) {
  // Parameters under "LINE/" belong to the current label and line, except the three named here,
  // which are kept by their plain name.
  const bool of_a_line = name.starts_with("LINE/") && name != "LINE/END." &&
                         name != "LINE/MAXIMUM." && name != "LINE/NUMBER.";
  if (!of_a_line) return std::string(name);
  return recording::ag_line_key(state().ag_label, state().ag_line, name);
}

}  // namespace

void agsetc(std::string_view name, std::string_view value) {
  // The label changes before the key is made; LABEL/NAME. is not a line parameter, so it is itself
  // stored by its plain name.
  if (name == "LABEL/NAME.") state().ag_label = std::string(value);
  state().ag_texts[ag_key(name)] = std::string(value);
  record("AGSETC", name, value);
}
void agsetf(std::string_view name, float value) {
  // LINE/NUMBER. likewise moves the current line and is itself kept by its plain name.
  if (name == "LINE/NUMBER.") state().ag_line = value;
  state().ag_reals[ag_key(name)] = value;
  record("AGSETF", name, value);
}
// Fills at most the first four values from the window, whichever name is asked; the log keeps the
// name and the span's length.
void aggetp(std::string_view name, std::span<float> out) {
  for (size_t i = 0; i < out.size() && i < 4; ++i)
    out[i] = state().ag_window[i];
  record("AGGETP", name, static_cast<int>(out.size()));
}
void agstup(std::span<const float> xdra, int nvix, int iivx, int nevx,
            int iiex, std::span<const float> ydra, int nviy, int iivy,
            int nevy, int iiey) {
  // The data arrays are logged by their first two values.
  record("AGSTUP", xdra.size() > 0 ? xdra[0] : 0.f,
         xdra.size() > 1 ? xdra[1] : 0.f, nvix, iivx, nevx, iiex,
         ydra.size() > 0 ? ydra[0] : 0.f, ydra.size() > 1 ? ydra[1] : 0.f,
         nviy, iivy, nevy, iiey);
}
void anotat(std::string_view xlabel, std::string_view ylabel, int lbac,
            int lset, int ndsh) {
  record("ANOTAT", xlabel, ylabel, lbac, lset, ndsh);
}
void agback() { record("AGBACK"); }

// Stored through the preset, so per-level handling at the current PAI applies, and then logged.
void cpsetc(std::string_view name, std::string_view value) {
  recording::preset_cp_text(name, value);
  record("CPSETC", name, value);
}
void cpseti(std::string_view name, int value) {
  recording::preset_cp_int(name, value);
  record("CPSETI", name, value);
}
void cpsetr(std::string_view name, float value) {
  recording::preset_cp_real(name, value);
  record("CPSETR", name, value);
}
// A parameter's value as set (per level where it is one), or `none`.
template <typename V>
V cp_value(std::string_view name, const std::map<std::string, V>& whole,
           const std::map<std::pair<std::string, int>, V>& levels, V none) {
  // Looked up at the current PAI; a parameter never set gives `none`.
  return cp_held(name, pai(), whole, levels).value_or(none);
}
// Padded with blanks or cut to len characters, as a fixed-length Fortran text comes back; a
// negative len gives an empty text, and an unset parameter reads as blanks.
std::string cpgetc(std::string_view name, int len) {
  std::string v = cp_value(name, state().texts, state().level_texts, std::string());
  v.resize(static_cast<size_t>(std::max(len, 0)), ' ');
  record("CPGETC", name);
  return v;
}
int cpgeti(std::string_view name) {
  const int v = cp_value(name, state().ints, state().level_ints, 0);
  record("CPGETI", name);
  return v;
}
float cpgetr(std::string_view name) {
  const float v = cp_value(name, state().reals, state().level_reals, 0.f);
  record("CPGETR", name);
  return v;
}
// Logs the sizes and then, with the field range on, scans the mzdt by nzdt field whose columns lie
// kzdt apart: with kzdt 3, mzdt 2 and nzdt 2 it reads z[0], z[1], z[3] and z[4].
void cprect(float* z, int kzdt, int mzdt, int nzdt, float*, int lrwk, int*,
            int liwk) {
  record("CPRECT", kzdt, mzdt, nzdt, lrwk, liwk);
  if (!state().field_range || z == nullptr) return;
  const auto spv = state().reals.find("CP:SPV");
  float lo = 0.f, hi = 0.f;
  bool any = false;
  for (int j = 0; j < nzdt; ++j)
    for (int i = 0; i < mzdt; ++i) {
      const float v = z[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(kzdt)];
      // A value equal to SPV is skipped, except when SPV is 0, which counts as no special value.
      if (spv != state().reals.end() && spv->second != 0.f && v == spv->second) continue;
      lo = any ? std::min(lo, v) : v;
      hi = any ? std::max(hi, v) : v;
      any = true;
    }
  // A field holding only special values stores 0 for both ZMN and ZMX.
  state().reals["CP:ZMN"] = lo;
  state().reals["CP:ZMX"] = hi;
}
void cpclam(float*, float*, int*, int*) { record("CPCLAM"); }
void cplbam(float*, float*, int*, int*) { record("CPLBAM"); }
void cpcldm_cpdrpl(float*, float*, int*, int*) { record("CPCLDM_CPDRPL"); }
void cplbdr(float*, float*, int*) { record("CPLBDR"); }

// Logs only the length; the header is written only into an array that is not null and longer than
// 27 words.
void arinam(int* iam, int lam) {
  record("ARINAM", lam);
  // The header AREAS writes: the length, and the last words used at the
  // start (27) and the end of the array.
  if (iam != nullptr && lam > 27) {
    iam[0] = lam;
    iam[4] = 27;
    iam[5] = lam;
  }
}
void arpram(int*) { record("ARPRAM"); }
void arpram_contour_bands(int*) { record("ARPRAM(1,0,0)"); }
std::optional<std::vector<LabelBox>> label_boxes(const float*) {
  record("LABEL BOXES");
  if (state().label_list_unreadable) return std::nullopt;
  return std::vector<LabelBox>{};
}
void label_boxes_near_field(int*, std::vector<LabelBox>& boxes) {
  record("LABEL BOXES NEAR FIELD", static_cast<int>(boxes.size()));
}
// The copy's header: the new length lan, the start word of iam, and the end word kept at the same
// distance from the end, e.g. iam[0] 1000 and iam[5] 900 with lan 2000 give ian[5] 1900.
void armvam(int* iam, int* ian, int lan) {
  record("ARMVAM", lan);
  if (iam != nullptr && ian != nullptr && lan > 27) {
    ian[0] = lan;
    ian[4] = iam[4];
    ian[5] = lan - (iam[0] - iam[5]);
  }
}

// Logs the new setting and always answers 2 as the old one.
int entsr(int irnew) {
  record("ENTSR", irnew);
  return 2;
}
void retsr(int irold) { record("RETSR", irold); }
// Pending messages come in preset order: nerro reports 1 while any is left, semess shows the first
// and errof drops it, so each message lasts one nerro, semess, errof round.
int nerro() {
  record("NERRO");
  return state().pending_errors.empty() ? 0 : 1;
}
std::string semess() {
  record("SEMESS");
  return state().pending_errors.empty() ? std::string()
                                         : state().pending_errors.front();
}
void errof() {
  record("ERROF");
  if (!state().pending_errors.empty()) state().pending_errors.pop_front();
}
// Hands each preset area to the fill hook in preset order; the identifiers and group ids reach the
// hook as preset.
void arscam(int*, float*, float*, int mcs, int*, int*, int mai, AreaFill fill) {
  record("ARSCAM", mcs, mai);
  // The area is copied, so the pushes below do not grow the preset list for the next scan.
  for (recording::ScanArea a : state().scan_areas) {
    // At least one vertex, so data() stays valid when ncra is 0 or less.
    std::vector<float> x(static_cast<size_t>(std::max(a.ncra, 1)), 0.f);
    std::vector<float> y(x);
    const float corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // Vertices walk the closed outline of the unit square and wrap: ncra 7 gives
    // (0,0),(1,0),(1,1),(0,1),(0,0),(0,0),(1,0).
    for (size_t k = 0; k < x.size(); ++k) {
      x[k] = corners[k % 5][0];
      y[k] = corners[k % 5][1];
    }
    int ncra = a.ncra;
    int nids = static_cast<int>(a.iarea.size());
    a.iarea.push_back(0);  // keeps data() valid when empty
    a.igrp.push_back(0);
    fill(x.data(), y.data(), &ncra, a.iarea.data(), a.igrp.data(), &nids);
  }
}

void sfseti(std::string_view name, int value) { record("SFSETI", name, value); }
void sfsetr(std::string_view name, float value) {
  record("SFSETR", name, value);
}
void sfsetp(const int (&pattern)[8][8]) {
  // Logged as 64 digits, the first index fastest (Fortran order).
  std::string cells;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) cells += static_cast<char>('0' + pattern[j][i]);
  record("SFSETP", std::string_view(cells));
}
// Only the sizes and colour index are logged; the coordinates and scratch arrays are not read.
void sfsgfa(float*, float*, int nra, float*, int nst, int*, int nnd, int ici) {
  record("SFSGFA", nra, nst, nnd, ici);
}

void lbsetr(std::string_view name, float value) {
  record("LBSETR", name, value);
}
void lblbar(int ihov, float xleb, float xreb, float ybeb, float ytib, int nbox,
            float wsfb, float hsfb, std::span<const int> lfin, int iftp,
            std::span<const std::string> llbs, int width, int nlbs, int lbab) {
  // Fill indices and labels as "[a;b;c]" lists of the boxes and labels used.
  std::string fills = "[";
  // At most nbox indices, and no more than lfin holds; the labels below are likewise bounded by
  // nlbs and by llbs.
  for (int i = 0; i < nbox && i < static_cast<int>(lfin.size()); ++i)
    fills += (i ? ";" : "") + std::to_string(lfin[i]);
  fills += "]";
  std::string labels = "[";
  for (int i = 0; i < nlbs && i < static_cast<int>(llbs.size()); ++i) {
    // Each label is cut to width characters and its trailing blanks dropped, e.g. width 4 turns
    // "AB  X" into "AB".
    std::string l = llbs[i].substr(0, static_cast<size_t>(width));
    while (!l.empty() && l.back() == ' ') l.pop_back();
    labels += (i ? ";" : "") + l;
  }
  labels += "]";
  // Both lists are logged as texts, so each comes out quoted with ';' between items and stays a
  // single argument for the parser below.
  record("LBLBAR", ihov, xleb, xreb, ybeb, ytib, nbox, wsfb, hsfb,
         std::string_view(fills), iftp, std::string_view(labels), nlbs, lbab);
}

// PLOTCHAR settings are kept by two-letter key so pcgeti and pcgetr can read them back; an unset
// one reads as 0.
void pcseti(std::string_view name, int value) {
  state().ints[pc_key(name)] = value;
  record("PCSETI", name, value);
}
void pcsetr(std::string_view name, float value) {
  state().reals[pc_key(name)] = value;
  record("PCSETR", name, value);
}
int pcgeti(std::string_view name) {
  auto it = state().ints.find(pc_key(name));
  record("PCGETI", name);
  return it == state().ints.end() ? 0 : it->second;
}
float pcgetr(std::string_view name) {
  auto it = state().reals.find(pc_key(name));
  record("PCGETR", name);
  return it == state().reals.end() ? 0.f : it->second;
}
void pchiqu(float x, float y, std::string_view text, float size, float angd,
            float cntr) {
  record("PCHIQU", x, y, text, size, angd, cntr);
}

void hsvrgb(float h, float s, float v, float& r, float& g, float& b) {
  // The standard HSV to RGB conversion, as the library defines it.
  if (s <= 0.f) {
    r = g = b = v;
  } else {
    // The hue is first brought into 0 to 360 by whole turns, so -30 is treated as 330.
    float hh = h;
    while (hh >= 360.f) hh -= 360.f;
    while (hh < 0.f) hh += 360.f;
    hh /= 60.f;
    int i = static_cast<int>(hh);
    float f = hh - static_cast<float>(i);
    float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    // Sector 0 to 5 of the hue; e.g. h 90, s 1, v 1 gives hh 1.5, sector 1, f 0.5, so q is 0.5 and
    // the result is r 0.5, g 1, b 0.
    switch (i) {
      case 0: r = v; g = t; b = p; break;
      case 1: r = q; g = v; b = p; break;
      case 2: r = p; g = v; b = t; break;
      case 3: r = p; g = q; b = v; break;
      case 4: r = t; g = p; b = v; break;
      default: r = v; g = p; b = q; break;
    }
  }
  // Only the inputs are logged; the results leave through the references.
  record("HSVRGB", h, s, v);
}

}  // namespace ncarg

// ---- SOFTFILL, LABELBAR, PLOTCHAR's texts and the GKS workstation read
// back from the log, and the line width (see recording.h). ----
namespace ncarg {
namespace {
namespace drawn_state_log {

// A log line split back into its routine name and its arguments.
struct Logged {
  std::string name;
  std::vector<std::string> args;  // as logged; texts keep their quotes
};

// A log line split at the commas outside quoted texts.
Logged parse(const std::string& line) {
  Logged c;
  const size_t open = line.find('(');
  c.name = line.substr(0, open);
  // A line with no '(' or too short to hold "()" yields its name only.
  if (open == std::string::npos || line.size() < open + 2) return c;
  const std::string inner = line.substr(open + 1, line.size() - open - 2);
  // "NAME()" yields no arguments rather than a single empty one.
  if (inner.empty()) return c;
  std::string cur;
  bool quoted = false;
  for (char ch : inner) {
    // Only quotes are tracked: lists in the log put ';' between items, so no brackets need
    // counting here.
    if (ch == '"') quoted = !quoted;
    if (ch == ',' && !quoted) {
      c.args.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  c.args.push_back(cur);
  return c;
}

// Strips the surrounding quotes of a logged text; any other argument comes back unchanged.
std::string text(const std::string& a) {
  return a.size() >= 2 && a.front() == '"' && a.back() == '"' ? a.substr(1, a.size() - 2) : a;
}
int integer(const std::string& a) { return std::atoi(a.c_str()); }
float real(const std::string& a) { return std::strtof(a.c_str(), nullptr); }
// Parameter names are compared as the library does, by the upper-cased first n letters of the
// unquoted name.
std::string key(const std::string& a, size_t n) { return upper_key(text(a), n); }

// The items of a logged "[a;b;c]" list.
std::vector<std::string> items(const std::string& a) {
  // The quoted list "[17;4]" gives {"17", "4"}; "[]" gives no items.
  std::string s = text(a);
  if (s.size() < 2) return {};
  s = s.substr(1, s.size() - 2);
  std::vector<std::string> out;
  if (s.empty()) return out;
  size_t start = 0;
  for (size_t semi; (semi = s.find(';', start)) != std::string::npos; start = semi + 1)
    out.push_back(s.substr(start, semi - start));
  out.push_back(s.substr(start));
  return out;
}

// The drawing state rebuilt by replaying the log from its start: the settings in force, plus
// snapshots taken at each fill, label bar, text and workstation opening.
struct Replay {
  recording::SoftfillState sf;
  // Empty until a GSLWSC line is replayed, so fills and bars logged before one carry no width.
  std::optional<float> line_width;
  std::map<std::string, float> lb_reals;
  std::map<std::string, float> pc_reals;
  std::map<std::string, int> pc_ints;
  bool gks_open = false;
  std::map<std::string, int> ng_ints;
  std::map<std::string, std::string> ng_texts;
  std::map<std::string, int> usv;
  std::optional<std::array<int, 2>> image_size;
  std::vector<recording::SoftfillFill> fills;
  std::vector<recording::LabelBar> bars;
  std::vector<recording::DrawnText> texts;
  std::vector<recording::Workstation> workstations;
};

// Each branch also checks the argument count, so a line of another shape under a known name is
// ignored.
void apply(Replay& r, const Logged& c) {
  const auto& a = c.args;
  if (c.name == "SFSETI" && a.size() == 2) r.sf.ints[key(a[0], 2)] = integer(a[1]);
  if (c.name == "SFSETR" && a.size() == 2) r.sf.reals[key(a[0], 2)] = real(a[1]);
  if (c.name == "SFSETP" && a.size() == 1) r.sf.pattern = text(a[0]);
  // Clipping is kept with the SOFTFILL settings so that each fill snapshot records it.
  if (c.name == "GSCLIP" && a.size() == 1) r.sf.clipping = integer(a[0]);
  if (c.name == "GSLWSC" && a.size() == 1) r.line_width = real(a[0]);
  if (c.name == "LBSETR" && a.size() == 2) r.lb_reals[key(a[0], 3)] = real(a[1]);
  if (c.name == "PCSETR" && a.size() == 2) r.pc_reals[key(a[0], 2)] = real(a[1]);
  if (c.name == "PCSETI" && a.size() == 2) r.pc_ints[key(a[0], 2)] = integer(a[1]);
  if (c.name == "GOPKS") r.gks_open = true;
  if (c.name == "NGSETI" && a.size() == 2) r.ng_ints[key(a[0], 2)] = integer(a[1]);
  if (c.name == "NGSETC" && a.size() == 2) r.ng_texts[key(a[0], 2)] = text(a[1]);
  if (c.name == "SETUSV" && a.size() == 2) r.usv[key(a[0], 2)] = integer(a[1]);
  if (c.name == "NGC_PIXCONFIG" && a.size() == 2)
    r.image_size = std::array<int, 2>{integer(a[0]), integer(a[1])};
  // Each fill takes a copy of the SOFTFILL settings and the width in force when it was logged.
  if (c.name == "SFSGFA" && a.size() == 4)
    r.fills.push_back(
        {integer(a[0]), integer(a[1]), integer(a[2]), integer(a[3]), r.sf, r.line_width});
  if (c.name == "PCHIQU" && a.size() == 6)
    r.texts.push_back({real(a[0]), real(a[1]), text(a[2]), real(a[3]), real(a[4]), real(a[5]),
                       r.pc_reals, r.pc_ints});
  // A workstation remembers whether GOPKS came before it, starts inactive, and copies the NG,
  // SETUSV and image-size settings then in force.
  if (c.name == "GOPWK" && a.size() == 3)
    r.workstations.push_back({integer(a[0]), integer(a[1]), integer(a[2]), r.gks_open, false,
                              r.ng_ints, r.ng_texts, r.usv, r.image_size});
  // Every workstation opened with that id is marked active.
  if (c.name == "GACWK" && a.size() == 1)
    for (recording::Workstation& w : r.workstations)
      if (w.wkid == integer(a[0])) w.active = true;
  // Thirteen arguments, as lblbar logs them; the fill and label lists are split back out of their
  // quoted texts.
  if (c.name == "LBLBAR" && a.size() == 13) {
    recording::LabelBar b;
    b.ihov = integer(a[0]);
    b.xleb = real(a[1]);
    b.xreb = real(a[2]);
    b.ybeb = real(a[3]);
    b.ytib = real(a[4]);
    b.nbox = integer(a[5]);
    b.wsfb = real(a[6]);
    b.hsfb = real(a[7]);
    for (const std::string& i : items(a[8])) b.lfin.push_back(integer(i));
    b.iftp = integer(a[9]);
    b.llbs = items(a[10]);
    b.nlbs = integer(a[11]);
    b.lbab = integer(a[12]);
    b.lb_reals = r.lb_reals;
    b.line_width = r.line_width;
    b.softfill = r.sf;
    b.pc_ints = r.pc_ints;
    r.bars.push_back(std::move(b));
  }
}

// Replays the whole log on every call, so each read-back below is built anew and follows take()
// and reset().
Replay replay() {
  Replay r;
  for (const std::string& line : state().log) apply(r, parse(line));
  return r;
}

}  // namespace drawn_state_log
}  // namespace

namespace recording {

// The SOFTFILL settings left after the last logged call, with fields left unset where nothing was
// logged.
SoftfillState softfill() { return drawn_state_log::replay().sf; }
// Lets gtest print a SoftfillState in failure messages: keys in map order, reals through
// real_text.
void PrintTo(const SoftfillState& s, std::ostream* os) {
  for (const auto& [k, v] : s.ints) *os << k << "=" << v << " ";
  for (const auto& [k, v] : s.reals) *os << k << "=" << real_text(v) << " ";
  *os << "pattern=\"" << s.pattern << "\" clipping=";
  if (s.clipping) *os << *s.clipping;
  else *os << "unset";
}
std::vector<SoftfillFill> softfill_fills() { return drawn_state_log::replay().fills; }
std::vector<LabelBar> label_bars() { return drawn_state_log::replay().bars; }
std::vector<DrawnText> drawn_texts() { return drawn_state_log::replay().texts; }
std::vector<Workstation> workstations() { return drawn_state_log::replay().workstations; }
// Read from the live field, not the log, so a width set before take() still counts.
float line_width() { return state().line_width; }

}  // namespace recording
}  // namespace ncarg

// ---- CONPACK's state read without a call, now or at an earlier call ------------------
namespace ncarg::recording {

namespace {

// One logged CPSETx call, such as CPSETR("CLV - CONTOUR LEVEL VALUES",-2.5),
// applied to `s` as the stand-in applied it.
void replay(ConpackState& s, std::string_view line) {
  // Only CONPACK set calls count; each is recognised by its name, '(' and opening quote, 8
  // characters in all.
  const bool r = line.starts_with("CPSETR(\""), i = line.starts_with("CPSETI(\""),
             c = line.starts_with("CPSETC(\"");
  if (!r && !i && !c) return;
  const std::size_t name_end = line.find('"', 8);
  // E.g. in CPSETR("CLV",-2.5) the closing quote is at 11, the name is "CLV", and the value runs
  // from 13 to just before ')', giving "-2.5".
  if (name_end == std::string_view::npos || line.size() < name_end + 3) return;
  const std::string_view name = line.substr(8, name_end - 8);
  std::string_view value = line.substr(name_end + 2, line.size() - name_end - 3);
  // The level is the PAI replayed so far, matching the live PAI cp_keep used when the call was
  // made.
  auto pai_it = s.ints.find("CP:PAI");
  const int level = pai_it == s.ints.end() ? 0 : pai_it->second;
  if (c) {
    if (value.size() >= 2) value = value.substr(1, value.size() - 2);
    cp_keep(name, level, std::string(value), s.texts, s.level_texts);
  } else if (i) {
    int v = 0;
    // A value that does not parse leaves 0.
    std::from_chars(value.data(), value.data() + value.size(), v);
    cp_keep(name, level, v, s.ints, s.level_ints);
  } else {
    float v = 0.f;
    std::from_chars(value.data(), value.data() + value.size(), v);
    cp_keep(name, level, v, s.reals, s.level_reals);
  }
}

// PLOTCHAR's "PC:" entries share the live maps, so only "CP:" keys are copied.
template <typename M>
void only_conpack(const M& from, M& to) {
  for (const auto& [k, v] : from)
    if (k.starts_with("CP:")) to.emplace(k, v);
}

}  // namespace

std::optional<float> ConpackState::real(std::string_view name, int level) const {
  return cp_held(name, level, reals, level_reals);
}
std::optional<int> ConpackState::integer(std::string_view name, int level) const {
  return cp_held(name, level, ints, level_ints);
}
std::optional<std::string> ConpackState::text(std::string_view name, int level) const {
  return cp_held(name, level, texts, level_texts);
}
// The levels at which a per-level parameter holds a value of any of the three types, sorted, each
// listed once.
std::vector<int> ConpackState::levels_with(std::string_view name) const {
  const std::string k = cp_key(name);
  std::vector<int> out;
  auto add = [&](const auto& levels) {
    for (const auto& [key, v] : levels)
      if (key.first == k) out.push_back(key.second);
  };
  add(level_ints);
  add(level_reals);
  add(level_texts);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}
// Names of the parameters kept by name, without their prefix, across the three types, sorted and
// unique.
std::vector<std::string> ConpackState::plain_names() const {
  std::vector<std::string> out;
  auto add = [&](const auto& whole) {
    for (const auto& [k, v] : whole) out.push_back(k.substr(3));
  };
  add(ints);
  add(reals);
  add(texts);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The live CONPACK state, presets included whether or not a CPSETx was logged.
ConpackState conpack() {
  ConpackState s;
  only_conpack(state().ints, s.ints);
  only_conpack(state().reals, s.reals);
  only_conpack(state().texts, s.texts);
  s.level_ints = state().level_ints;
  s.level_reals = state().level_reals;
  s.level_texts = state().level_texts;
  return s;
}

// One snapshot per log line beginning with prefix, taken before that line is applied, so each is
// the state that call saw; presets are not in the log and never appear.
std::vector<ConpackState> conpack_at(std::string_view prefix) {
  std::vector<ConpackState> out;
  ConpackState now;
  for (const std::string& line : state().log) {
    if (std::string_view(line).starts_with(prefix)) out.push_back(now);
    replay(now, line);
  }
  return out;
}

// The state after every logged CPSETx call, presets excluded.
ConpackState conpack_logged() {
  ConpackState now;
  for (const std::string& line : state().log) replay(now, line);
  return now;
}

// The width in force at each matching line, starting from 1 at the head of the log; a new width is
// read from after "GSLWSC(" up to the closing parenthesis.
std::vector<float> line_width_at(std::string_view prefix) {
  std::vector<float> out;
  float now = 1.f;
  for (const std::string& line : state().log) {
    if (std::string_view(line).starts_with(prefix)) out.push_back(now);
    if (line.starts_with("GSLWSC(") && line.size() > 8) {
      const char* first = line.data() + 7;
      std::from_chars(first, line.data() + line.size() - 1, now);
    }
  }
  return out;
}

}  // namespace ncarg::recording
