// The card deck of unit 5: the shared way a card is read, and the
// derivations of card 1 that the rest of the plot relies on.
#pragma once

#include <string_view>

#include "contour/arbi.h"
#include "contour/pppp.h"
#include "driver/plot.h"
#include "io/layout.h"
#include "io/unit_numbers.h"

namespace kestrel {

// Read the next card of the deck by `layout`. False at the end of the deck.
// A field that cannot be read ends the run as a read error of the deck
// (message naming file, line and columns on standard error, status 134).
bool read_card(const Layout& layout, const Targets& targets);

// Read the next card; the end of the deck ends the run by
// pxit("KESTREL", end_status).
void read_card_or_end(const Layout& layout, const Targets& targets,
                      int end_status);

// Read the next card; here the end of the deck is a read error of the deck.
// `what` names the card in the message.
void read_required_card(const Layout& layout, const Targets& targets,
                        std::string_view what);

// ---- card 1 derivations ----------------------------------------------------

// The six annotation switches selected by IANN; switch 2 keeps what it holds
// in `pppp`.
Pppp annotation_switches(const Pppp& pppp, int iann);
// IHL folded once by 5: above 4 less 5, below -4 plus 5.
int fold_ihl(int ihl);
// FINC and SCALE: refuses SCALE 0 with FINC < 0 (-100); makes a negative
// FINC positive and sets NREQ in arbi from it.
void derive_levels_request(Card1& c1, Arbi& arbi);

}  // namespace kestrel
