// The deck checker: reads a card deck the way a run reads it, with the same
// card layouts and field reader, shows every card field by field, plot by
// plot, and warns about what usually goes wrong in a deck written by hand.
// No data file is read and nothing is drawn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

struct DeckCheck {
  std::string listing;  // the cards, their fields and the warnings
  int warnings = 0;
  bool refused = false;  // a run would end on this deck before its end
  // 0 clean, 1 with warnings, 2 refused.
  int exit_status() const { return refused ? 2 : warnings > 0 ? 1 : 0; }
};

// `lines`: the deck's lines without their line ends; `name` names the deck
// in messages.
DeckCheck check_deck(const std::vector<std::string>& lines, std::string_view name);

// Reads the file, prints the check on standard output and returns its exit
// status (2 when the file cannot be read).
int check_deck_file(const std::string& path);

}  // namespace kestrel
