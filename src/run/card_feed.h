// The card feed of unit 5: one card group at a time from "Input_Cards".
#pragma once

namespace kestrel {

// Feeds unit 5 from "Input_Cards" through "Ftn_Unit_5" up to the first
// separator card, leaving the rest in "Input_Cards".
void jclpnt_card_feed();

}  // namespace kestrel
