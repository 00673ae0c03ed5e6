// The layouts of the cards of the deck, shared by the card reading of a run
// and by the deck checker, so that both read a card the same way.
#pragma once

#include <string_view>

namespace kestrel::card_layouts {

// Columns 1-10 a card name; 11-60 SCALE, FLO, FHI, FINC, ASPECT; 62-75 four
// fields read for no effect; 76 KPLOT, 77-78 IANN, 79-80 IHL.
inline constexpr std::string_view kCard1 = "(10X,5E10.0,1X,2I2,2I5,I1,2I2)";
// Columns 1-20 XLABEL, 21-40 XMIN and XMAX, 41-60 YLABEL, 61-80 YMIN, YMAX.
inline constexpr std::string_view kCard2 = "(20A1,2E10.0,20A1,2E10.0)";
// Columns 1-80 TITLE.
inline constexpr std::string_view kCard3 = "(80A1)";
// Pattern card 1: column 11 WHITFG, 12-15 NPATS, 16-50 IPAT(1..7).
inline constexpr std::string_view kPatternCard = "(10X,I1,I4,7I5)";
// Pattern cards 2-4: columns 16-50 IPAT(8..14), (15..21), (22..28).
inline constexpr std::string_view kMorePatternCard = "(15X,7I5)";
// Shading-level cards: columns 11-80, seven limits, four implied decimals.
inline constexpr std::string_view kShadingLevelCard = "(10X,7G10.4)";
// Explicit level cards: columns 11-80, seven levels, whole numbers when
// written without a point.
inline constexpr std::string_view kLevelCard = "(10X,7E10.0)";

}  // namespace kestrel::card_layouts
