// The cards of one plot as data: each kind of card with its layout and the
// end of the run when the deck ends where it is due. The card reading of a
// run and the deck checker both read a card by these, so both read it the
// same way and end at the same place.
//
// A plot reads, in this order: card 1, card 2, card 3; for KPLOT 2 and 3
// pattern card 1, as many further pattern cards as NPATS needs (seven codes
// each) and one shading-level card per seven bands; for a negative FINC one
// explicit level card per seven levels.
#pragma once

#include <string_view>

#include "io/ends.h"

namespace kestrel::card_layouts {

// A kind of card: its name in messages, its layout, and how the run ends
// when the deck ends where this card is due (End::CardReadError: the deck
// may not end there, a read error of the deck).
struct CardKind {
  std::string_view name;
  std::string_view layout;
  End at_deck_end;
};

// Columns 1-10 a card name; 11-60 SCALE, FLO, FHI, FINC, ASPECT; 62-75 four
// fields read for no effect; 76 KPLOT, 77-78 IANN, 79-80 IHL. The deck
// ending here ends the run normally (after a plot) or with End::NoPlot.
inline constexpr std::string_view kCard1 = "(10X,5E10.0,1X,2I2,2I5,I1,2I2)";
inline constexpr CardKind kCard1Kind{"card 1", kCard1, End::DeckDone};
// Columns 1-20 XLABEL, 21-40 XMIN and XMAX, 41-60 YLABEL, 61-80 YMIN, YMAX.
inline constexpr CardKind kCard2{"card 2", "(20A1,2E10.0,20A1,2E10.0)", End::DeckEndsAtCard2};
// Columns 1-80 TITLE.
inline constexpr CardKind kCard3{"card 3", "(80A1)", End::DeckEndsAtCard3};
// Pattern card 1: column 11 WHITFG, 12-15 NPATS, 16-50 IPAT(1..7).
inline constexpr CardKind kPatternCard{"pattern card 1", "(10X,I1,I4,7I5)",
                                       End::DeckEndsInShadingCards};
// Pattern cards 2-4: columns 16-50 IPAT(8..14), (15..21), (22..28).
inline constexpr CardKind kMorePatternCard{"pattern card", "(15X,7I5)",
                                           End::DeckEndsInShadingCards};
// Shading-level cards: columns 11-80, seven limits, four implied decimals.
// The deck may end at the first of them, not at a later one.
inline constexpr CardKind kFirstShadingLevelCard{"shading-level card 1", "(10X,7G10.4)",
                                                 End::DeckEndsInShadingCards};
inline constexpr CardKind kShadingLevelCard{"shading-level card", "(10X,7G10.4)",
                                            End::CardReadError};
// Explicit level cards: columns 11-80, seven levels, whole numbers when
// written without a point.
inline constexpr CardKind kLevelCard{"explicit level card", "(10X,7E10.0)", End::CardReadError};

// The fields of the pattern, shading-level and level cards.
inline constexpr int kFieldsPerCard = 7;

}  // namespace kestrel::card_layouts
