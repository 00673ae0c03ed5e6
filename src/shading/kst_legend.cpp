#include "shading/kst_legend.h"

#include <algorithm>
#include <array>
#include <string>

#include "graphics/ncarg.h"
#include "contour/level_label.h"
#include "io/text.h"
#include "shading/dfclrs.h"
#include "shading/dfnclr.h"
#include "deck/cards.h"

namespace kestrel {
namespace {

constexpr int kLabelWidth = 10;

// The labels and fill indices of one legend; LABELBAR reads them during the
// call that draws the bar only.
struct LegendBoxes {
  std::array<std::string, 35> LBLS;
  std::array<int, kMaxBands> LFIN{};
};

struct Bar {
  int ihov;  // 0 horizontal, 1 upright
  float left, right, bottom, top;
  float wsfb, hsfb;  // filled part of each box
};

// With fewer than 7 bands the boxes keep the size they have in a bar of 7.
Bar bar_rectangle(int aspflg, int npats) {
  const ncarg::SetState s = ncarg::getset();
  const float n = static_cast<float>(std::max(npats, 7));
  const float boxes = static_cast<float>(npats);
  if (aspflg != 1) {
    const float left = s.vl - 0.01f;
    const float w = ((s.vr - 0.1f) - (s.vl - 0.01f)) / n;
    return {0, left, left + boxes * w, 0.08f, 0.14f, 1.0f, 0.5f};
  }
  const float bottom = s.vb + 0.025f;
  const float h = ((s.vb + 0.675f) - (s.vb + 0.025f)) / n;
  return {1, s.vr + 0.01f, s.vr + 0.1f, bottom, bottom + boxes * h, 0.4f, 1.0f};
}

// The level values between the bands, as CONPACK holds them, trimmed and
// left-justified.
void read_labels(LegendBoxes& boxes, int npats) {
  for (int i = 1; i <= npats - 1; ++i) {
    ncarg::cpseti("PAI - PARAMETER ARRAY INDEX", i);
    const float v = ncarg::cpgetr("CLV - CONTOUR LEVEL VALUES");
    std::string label(trimmed(legend_label(v)));
    label.resize(kLabelWidth, ' ');
    boxes.LBLS[static_cast<size_t>(i - 1)] = label;
  }
}

// The fill index of each box and LABELBAR's fill-type flag: 0 lets LABELBAR
// fill colour boxes itself, 2 sends every box through lbfill.
int fill_indices(LegendBoxes& boxes, const Fillcb& fillcb, Fillco& fillco, int npats,
                 bool lcolor, bool lpatrn) {
  for (int k = 1; k <= npats; ++k) {
    const int code = fillcb.ipat[static_cast<size_t>(k - 1)];
    int& lfin = boxes.LFIN[static_cast<size_t>(k - 1)];
    // In a mixed bar a colour code's box shows its table colour, even for
    // 136-139 whose areas fill with the background.
    const int direct = lpatrn && lcolor ? colour_index_of_code(code) : 0;
    if (direct != 0)
      lfin = direct;
    else dfnclr(fillco, code, lfin);
  }
  if (lpatrn && !lcolor) return 2;
  ncarg::gslwsc(2.0f);
  return lpatrn ? 2 : 0;
}

}  // namespace

void kst_legend(const Fillcb& fillcb, int& pat, Fillco& fillco, int aspflg, bool lcolor,
                bool lpatrn) {
  // The record holds 28 bands; a larger count never reaches past it.
  LegendBoxes boxes;
  const int npats = std::min(fillcb.npats, kMaxBands);
  pat = 0;
  ncarg::pcseti("CD", 1);
  ncarg::pcseti("FN", 0);
  ncarg::lbsetr("WLB", 2.0f);
  const Bar bar = bar_rectangle(aspflg, npats);
  read_labels(boxes, npats);
  const int iftp = fill_indices(boxes, fillcb, fillco, npats, lcolor, lpatrn);
  if (aspflg == 1) ncarg::lbsetr("WLB", 3.0f);
  ncarg::lblbar(bar.ihov, bar.left, bar.right, bar.bottom, bar.top, npats,
                bar.wsfb, bar.hsfb, boxes.LFIN, iftp, boxes.LBLS, kLabelWidth, npats - 1,
                1);
}

}  // namespace kestrel
