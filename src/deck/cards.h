// What the cards of one plot say, as the drawing receives it: cards 1, 2
// and 3, the annotation switches of card 1, the explicit levels and the
// pattern and shading-level cards of a shaded plot; and the limits every
// reader of them keeps.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace kestrel {

// ---- Limits of the deck -------------------------------------------------------
// The bands of a shaded plot and the explicit levels: the pattern cards hold
// IPAT(1..28), the level cards ARB(1..28), and the legend, the colours and
// the fills are sized by them.
inline constexpr int kMaxBands = 28;
inline constexpr int kMaxLevels = 28;
// The fill codes a pattern card may give a band.
inline constexpr int kLowestFill = 0;
inline constexpr int kHighestFill = 420;

// ---- Cards 1, 2 and 3 -----------------------------------------------------------
// Card 1, as read by "(10X,5E10.0,1X,2I2,2I5,I1,2I2)" and derived: FINC made
// positive for explicit levels (NREQ in arbi), IHL folded, PPPP set.
// What KPLOT asks to be drawn: 0 lines, 1 lines without the zero line,
// 2 shading under lines, 3 the same without the zero line, 4 to 9 the axes
// and annotation only.
enum class PlotKind { Lines, LinesWithoutZero, Shaded, ShadedWithoutZero, AnnotationOnly };

struct Card1 {
  float scale = 0, flo = 0, fhi = 0, finc = 0, aspect = 0;
  int kplot = 0;  // as the card gives it; the page cut groups frames by it
  int iann = 0;
  int ihl = 0;  // folded once by 5, forced to -1 by a negative IANN
  bool nozero = false;  // KPLOT 1 and 3
  // "LOG X", "LOG Y", "LOG XY" in columns 62-75: logarithmic axes.
  bool log_x = false, log_y = false;

  PlotKind kind() const {
    return kplot >= 0 && kplot <= 3 ? static_cast<PlotKind>(kplot) : PlotKind::AnnotationOnly;
  }
  bool contoured() const { return kind() != PlotKind::AnnotationOnly; }
  bool shaded() const {
    return kind() == PlotKind::Shaded || kind() == PlotKind::ShadedWithoutZero;
  }
};

// Card 2 "(20A1,2E10.0,20A1,2E10.0)". Positions 21-23 of the axis titles
// are room for shortn's prefix and keep what the last shortn left there
// (character code 0 before the first), so Card2 lives as long as the run.
struct Card2 {
  std::array<char, 23> xlabel{};
  std::array<char, 23> ylabel{};
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// Card 3 "(80A1)": TITLE, positions 81-83 room for the prefix.
struct Card3 {
  std::array<char, 83> title{};
};

// PPPP: the six annotation switches of card 1, switch k (1-based, as the
// cards name them) at on[k-1], reached by name.
struct Pppp {
  std::array<bool, 6> on{};
  bool heavy_odd_lines() const { return on[0]; }  // 1
  // 2 is never set.
  bool title() const { return on[2]; }        // 3
  bool info_label() const { return on[3]; }   // 4
  bool legend() const { return on[4]; }       // 5
  bool line_labels() const { return on[5]; }  // 6
};

// ---- The explicit levels ------------------------------------------------------------
// arbi: the explicit contour levels of the cards.
struct Arbi {
  std::array<float, kMaxLevels> arb{};  // ARB(1..28) at arb[0..27]
  int narb = 0;                         // levels in force
  int nreq = 0;                         // levels requested by a negative FINC; 0 none
};

// ---- The bands of a shaded plot ---------------------------------------------------
// fillcb: the band record of a shaded plot. The legend boxes filled so far,
// `pat`, are counted in an int beside it.
struct Fillcb {
  std::array<int, kMaxBands> ipat{};  // IPAT(1..28): fill code of each band
  std::array<float, kMaxBands> clev;  // CLEV(1..28): limits between bands
  int npats = kMaxBands;              // bands in use
  // Initially CLEV(k) = k * 1.0E37 for k = 1..26, CLEV(27) = CLEV(28) = 0:
  // every level far above any data but the last two.
  Fillcb() {
    for (int k = 1; k <= 26; ++k) clev[k - 1] = static_cast<float>(k) * 1.0e37f;
    clev[26] = clev[27] = 0.0f;
  }
  // The levels installed for the bands: the first `npats` limits. The
  // pattern card's band count is not checked where it is read, and no more
  // than the 28 held can be installed.
  std::span<const float> levels() const {
    return {clev.data(), static_cast<std::size_t>(std::clamp(npats, 0, kMaxBands))};
  }
};

}  // namespace kestrel
