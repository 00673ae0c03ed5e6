// Cards 1, 2 and 3 of a plot, read in this order by the plot loop, each
// echoed on the listing; and what the rest of the plot derives from card 1.
#pragma once

#include <string>
#include <string_view>

#include "deck/cards.h"

namespace kestrel {

// ---- Card 1 ---------------------------------------------------------------------------
// Read card 1; false at the end of the deck. Checks and derivations made:
// the annotation switches into `pppp`, NREQ into `arbi`.
bool read_card1(Card1& c1, Pppp& pppp, Arbi& arbi);

// The six annotation switches selected by IANN; switch 2 keeps what it holds
// in `pppp`.
Pppp annotation_switches(const Pppp& pppp, int iann);

// IHL folded once by 5: above 4 less 5, below -4 plus 5.
int fold_ihl(int ihl);

// FINC and SCALE: refuses SCALE 0 with FINC < 0 (-100); makes a negative
// FINC positive and sets NREQ in arbi from it.
void derive_levels_request(Card1& c1, Arbi& arbi);

// ---- Cards 2 and 3 --------------------------------------------------------------------
void read_card2(Card2& c2);  // echoes; end of deck -> pxit -2

void read_card3(Card3& c3);  // echoes; end of deck -> pxit -3

// ---- Card 1 columns 62-75 ----------------------------------------------------------------
// Four numeric fields that a run reads for no effect, or the words that ask
// for logarithmic axes. The words begin with the letters "LOG", which no
// number can hold, so a deck whose columns hold numbers reads as it always
// has.
struct AxisWords {
  enum class Kind { Numbers, Words, Bad } kind = Kind::Numbers;
  bool log_x = false;
  bool log_y = false;
  std::string why;  // for Bad: what is wrong with the words
};

inline constexpr int kAxisWordsFirst = 62;  // 1-based columns
inline constexpr int kAxisWordsLast = 75;

// The words of columns 62-75 of a card 1 line (a short line reads as if
// padded with blanks): "LOG" followed by X, Y or both, blanks anywhere and
// letters of either case, as "LOG Y" or "LOG XY".
AxisWords read_axis_words(std::string_view line);

// Columns 62-75 as they stand.
std::string axis_word_columns(std::string_view line);

// The line with columns 62-75 blanked, for the numeric fields' reader.
std::string without_axis_words(std::string_view line);

}  // namespace kestrel
