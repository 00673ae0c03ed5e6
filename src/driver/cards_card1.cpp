// Card 1: scale, limits, interval, shape and switches.
#include "contour/pppp.h"
#include "driver/cards_card1.h"

#include <climits>
#include <cmath>
#include <string>

#include "contour/arbi.h"
#include "driver/axis_words.h"
#include "driver/card_layouts.h"
#include "driver/cards_reading.h"
#include "driver/plot.h"
#include "graphics/ncarg.h"
#include "io/free_form.h"
#include "io/layout.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "run/run_end.h"

namespace kestrel {
namespace {

const Layout kCard1(card_layouts::kCard1);

// PPPP switches 1, 3, 4, 5, 6 by IANN: rows 0..5, then the negative row.
// Switch 2 is never set from the card.
struct AnnotationRow {
  bool heavy, title, info, legend, line_labels;
};
constexpr AnnotationRow kAnnotation[] = {
    {false, true, true, true, true},      // 0 (and 6 or more)
    {false, false, true, true, true},     // 1
    {false, true, false, true, true},     // 2
    {false, false, false, true, true},    // 3
    {false, false, false, false, true},   // 4
    {false, false, false, false, false},  // 5
};
constexpr AnnotationRow kAnnotationNegative = {true, true, false, false, true};

void set_switches(const AnnotationRow& row, Pppp& p) {
  p.on[0] = row.heavy;
  p.on[2] = row.title;
  p.on[3] = row.info;
  p.on[4] = row.legend;
  p.on[5] = row.line_labels;
}

// The whole part of a positive FINC, saturated so that a huge interval
// asks for "too many" levels instead of overflowing the count.
int levels_requested(float finc) {
  if (!(finc < 2147483648.0f)) return INT_MAX;
  return static_cast<int>(std::trunc(finc));
}

}  // namespace

Pppp annotation_switches(const Pppp& pppp, int iann) {
  Pppp p = pppp;  // switch 2 keeps what it holds
  if (iann < 0)
    set_switches(kAnnotationNegative, p);
  else
    set_switches(kAnnotation[iann <= 5 ? iann : 0], p);
  return p;
}

int fold_ihl(int ihl) {
  if (ihl > 4) return ihl - 5;
  if (ihl < -4) return ihl + 5;
  return ihl;
}

void derive_levels_request(Card1& c1, Arbi& arbi) {
  if (c1.finc < 0 && c1.scale == 0) {
    write_free(kListingUnit, {"CAN NOT HAVE BOTH SCALE = 0 AND FINC < 0"});
    pxit(End::AutomaticScaleWithExplicitLevels);
  }
  if (c1.finc < 0) {
    c1.finc = -c1.finc;
    arbi.nreq = levels_requested(c1.finc);
  } else {
    arbi.nreq = 0;
  }
}

bool read_card1(Card1& c1, Pppp& pppp, Arbi& arbi) {
  int unused[4] = {};
  const Targets targets = {into(c1.scale),  into(c1.flo),     into(c1.fhi),
                           into(c1.finc),   into(c1.aspect),  into(unused[0]),
                           into(unused[1]), into(unused[2]),  into(unused[3]),
                           into(c1.kplot),  into(c1.iann),    into(c1.ihl)};
  std::string line;
  if (!read_card_line(line)) return false;
  // Axis words in columns 62-75 stand where numbers of no effect stood:
  // they are taken off the line before the numeric fields are read.
  const AxisWords words = read_axis_words(line);
  if (words.kind == AxisWords::Kind::Bad)
    refuse_card_columns(kAxisWordsFirst, kAxisWordsLast, axis_word_columns(line), words.why);
  if (words.kind == AxisWords::Kind::Words) line = without_axis_words(line);
  if (auto e = read_fields(kCard1, line, targets))
    refuse_card_columns(e->first_column, e->last_column, e->field, "");
  c1.log_x = words.log_x;
  c1.log_y = words.log_y;

  derive_levels_request(c1, arbi);
  if (c1.kplot >= 0 && c1.kplot <= 3) c1.nozero = (c1.kplot == 1 || c1.kplot == 3);
  pppp = annotation_switches(pppp, c1.iann);
  c1.ihl = fold_ihl(c1.ihl);
  if (c1.iann < 0) {
    ncarg::gslwsc(2.0f);  // heavy lines for the whole plot, at once
    c1.ihl = -1;
  }
  return true;
}

}  // namespace kestrel
