/*
 * Reads the first three cards of a plot and turns card 1's switches into run state. read_card1
 * takes the axis words out of columns 62-75, reads the numeric fields into Card1, and then derives
 * the level request, NOZERO, the annotation switches and the folded IHL, in that order. read_card2
 * and read_card3 read their cards and echo the titles and ranges to the listing unit. The
 * axis-word helpers read columns 62-75 the same way for the run and for the deck checker.
 */
#include "deck/plot_cards.h"

#include <cctype>
#include <span>
#include <string>

#include "deck/card_reader.h"
#include "deck/card_rules.h"
#include "deck/cards.h"
#include "deck/layouts.h"
#include "io/free_form.h"
#include "io/layout.h"
#include "io/unit_numbers.h"
#include "io/units.h"

namespace kestrel {

// ---- Card 1 ---------------------------------------------------------------------------

namespace {

const Layout kCard1(card_layouts::kCard1);

// PPPP switches 1, 3, 4, 5, 6 by IANN: rows 0..5, then the negative row.
// Switch 2 is never set from the card.
struct AnnotationRow {
  bool heavy, title, info, legend, line_labels;
};
// The rows are indexed by IANN from 0 to 5; annotation_switches uses row 0 for an IANN above 5 and
// kAnnotationNegative for any negative IANN.
constexpr AnnotationRow kAnnotation[] = {
    {false, true, true, true, true},      // 0 (and 6 or more)
    {false, false, true, true, true},     // 1
    {false, true, false, true, true},     // 2
    {false, false, false, true, true},    // 3
    {false, false, false, false, true},   // 4
    {false, false, false, false, false},  // 5
};
constexpr AnnotationRow kAnnotationNegative = {true, true, false, false, true};

// Writes on[0], on[2], on[3], on[4] and on[5]; on[1] keeps whatever it held before.
void set_switches(const AnnotationRow& row, Pppp& p) {
  p.on[0] = row.heavy;
  p.on[2] = row.title;
  p.on[3] = row.info;
  p.on[4] = row.legend;
  p.on[5] = row.line_labels;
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

// Folds only once: 7 becomes 2 and -6 becomes -1, but 12 becomes 7.
int fold_ihl(int ihl) {
  if (ihl > 4) return ihl - 5;
  if (ihl < -4) return ihl + 5;
  return ihl;
}

// A broken request writes a fixed listing message and stops the run with the end that
// levels_request gives. A negative FINC is made positive, and its magnitude becomes a count of
// explicit levels; otherwise nreq is reset to 0.
void derive_levels_request(Card1& c1, Arbi& arbi) {
  if (const auto broken = card_rules::levels_request(c1.scale, c1.finc)) {
    write_free(kListingUnit, {"CAN NOT HAVE BOTH SCALE = 0 AND FINC < 0"});
    stop_run(broken->end);
  }
  if (c1.finc < 0) {
    c1.finc = -c1.finc;
    arbi.nreq = card_rules::levels_requested(c1.finc);
  } else {
    arbi.nreq = 0;
  }
}

bool read_card1(Card1& c1, Pppp& pppp, Arbi& arbi) {
  // Receives the four fields in columns 62-75 that are read for no effect.
  int unused[4] = {};
  const Targets targets = card_rules::targets_of(card_rules::kCard1, {.c1 = &c1, .spare = unused});
  std::string line;
  // A false result returns before any field of c1 or any switch of pppp changes.
  if (!read_card_line(line)) return false;
  // Axis words in columns 62-75 stand where numbers of no effect stood:
  // they are taken off the line before the numeric fields are read.
  const AxisWords words = read_axis_words(line);
  if (words.kind == AxisWords::Kind::Bad)
    refuse_card_columns(kAxisWordsFirst, kAxisWordsLast, axis_word_columns(line), words.why);
  // Blanking the words leaves the spare numeric fields blank, so the letters never reach
  // read_fields.
  if (words.kind == AxisWords::Kind::Words) line = without_axis_words(line);
  if (auto e = read_fields(kCard1, line, targets))
    refuse_card_columns(e->first_column, e->last_column, e->field, "");
  c1.log_x = words.log_x;
  c1.log_y = words.log_y;

  derive_levels_request(c1, arbi);
  // Annotation only leaves NOZERO as the last plot set it.
  if (c1.contoured())
    c1.nozero = c1.kind() == PlotKind::LinesWithoutZero || c1.kind() == PlotKind::ShadedWithoutZero;
  pppp = annotation_switches(pppp, c1.iann);
  // Folding happens before the IANN override, so a negative IANN always leaves IHL at -1 whatever
  // was written.
  c1.ihl = fold_ihl(c1.ihl);
  if (c1.iann < 0) c1.ihl = -1;  // the plot's lines are heavy (plot loop)
  return true;
}

// ---- Cards 2 and 3: the axis titles and ranges, and the plot title ----------------------

namespace {

const Layout kCard2(card_layouts::kCard2.layout);
const Layout kCard3(card_layouts::kCard3.layout);

// Only the first 20 characters of each axis label and all 80 of the title are echoed to the
// listing.
constexpr std::size_t kAxisTitleRead = 20;  // the rest is room for a prefix
constexpr std::size_t kTitleRead = 80;

std::string_view as_text(std::span<const char> text, std::size_t n) {
  return std::string_view(text.data(), n);
}

}  // namespace

void read_card2(Card2& c2) {
  const Targets t = card_rules::targets_of(card_rules::kCard2, {.c2 = &c2});
  read_card_of(card_layouts::kCard2, kCard2, t, card_layouts::kCard2.name);

  Values echo;
  append_chars(echo, as_text(c2.xlabel, kAxisTitleRead));
  echo.push_back(c2.xmin);
  echo.push_back(c2.xmax);
  append_chars(echo, as_text(c2.ylabel, kAxisTitleRead));
  echo.push_back(c2.ymin);
  echo.push_back(c2.ymax);
  write(kListingUnit, kCard2, echo);
}

void read_card3(Card3& c3) {
  const Targets t = card_rules::targets_of(card_rules::kCard3, {.c3 = &c3});
  read_card_of(card_layouts::kCard3, kCard3, t, card_layouts::kCard3.name);

  Values echo;
  append_chars(echo, as_text(c3.title, kTitleRead));
  write(kListingUnit, kCard3, echo);
}

// ---- Card 1 columns 62-75: the words of logarithmic axes ----------------------------------

namespace {

// Blanks are dropped and letters are uppercased, so "log x y" and "LOGXY" read alike.
std::string squeezed_upper(std::string_view line) {
  std::string s;
  for (int c = kAxisWordsFirst; c <= kAxisWordsLast; ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    const char ch = i < line.size() ? line[i] : ' ';
    if (ch != ' ') s += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  return s;
}

}  // namespace

AxisWords read_axis_words(std::string_view line) {
  AxisWords w;
  const std::string s = squeezed_upper(line);
  // rfind at position 0 tests for a prefix, so any squeezed text that does not start with LOG
  // reads as numbers and keeps the default kind.
  if (s.rfind("LOG", 0) != 0) return w;  // numbers, or blank
  w.kind = AxisWords::Kind::Words;
  const std::string axes = s.substr(3);
  // Each letter after LOG must be X or Y and may appear only once, so "LOG Z" and "LOG XX" are
  // both Bad.
  for (const char a : axes) {
    bool& flag = a == 'X' ? w.log_x : w.log_y;
    if ((a != 'X' && a != 'Y') || flag) {
      w.kind = AxisWords::Kind::Bad;
      w.why = "'" + s + "' is not LOG X, LOG Y or LOG XY";
      return w;
    }
    flag = true;
  }
  // Catches LOG written with no axis letter after it.
  if (axes.empty()) {
    w.kind = AxisWords::Kind::Bad;
    w.why = "LOG names no axis: write LOG X, LOG Y or LOG XY";
  }
  return w;
}

// Keeps the raw columns unsqueezed and padded, for the refusal message.
std::string axis_word_columns(std::string_view line) {
  std::string s;
  for (int c = kAxisWordsFirst; c <= kAxisWordsLast; ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    s += i < line.size() ? line[i] : ' ';
  }
  return s;
}

// Pads a short line out to column 75 so that every column of the range exists before columns 62-75
// are blanked.
std::string without_axis_words(std::string_view line) {
  std::string s(line);
  if (s.size() < static_cast<std::size_t>(kAxisWordsLast)) s.resize(kAxisWordsLast, ' ');
  for (int c = kAxisWordsFirst; c <= kAxisWordsLast; ++c) s[static_cast<std::size_t>(c - 1)] = ' ';
  return s;
}

}  // namespace kestrel
