// The deck checker: reads a card deck the way a run reads it, with the same
// card layouts and field reader, shows every card field by field, plot by
// plot, and warns about what usually goes wrong in a deck written by hand.
// No data file is read and nothing is drawn.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck/card_rules.h"
#include "io/ends.h"

namespace kestrel {

// A card of a plot as the checker found it: its line (0-based), its rules
// and the number of its first numbered field (IPAT(8) on pattern card 2).
struct CardAt {
  std::size_t line = 0;
  const card_rules::CardRules* rules = nullptr;
  int first = 1;
};

struct DeckCheck {
  std::string listing;  // the cards, their fields and the warnings
  int warnings = 0;
  bool refused = false;  // a run would end on this deck before its end
  // The end a run would take on the deck when refused; End::CardReadError
  // for a card it cannot read.
  std::optional<End> end;
  std::string refusal;  // why, as the listing says it
  // The lines of the warnings, 0-based, and their text, in order.
  std::vector<std::pair<std::size_t, std::string>> warned;
  // The cards of each plot read before the end (all of them when not
  // refused).
  std::vector<std::vector<CardAt>> plots;
  // 0 clean, 1 with warnings, 2 refused.
  int exit_status() const { return refused ? 2 : warnings > 0 ? 1 : 0; }
};

// The automatic scale of a run (precon2): from the values F(1..n) with
// NLEVS wanted levels, the limits, the interval and the factor it chooses.
using AutomaticScale = void (*)(float& flo, float& fhi, float& finc, float& scale,
                                const float* f, int n, int nlevs);

// The data file a deck is checked against: the extremes of its values, as
// a run stacks every record into the section, and the run's own scale
// routine to work a SCALE 0 out with.
struct DeckData {
  std::string name;
  long points = 0;  // values that are not missing
  float amin = 0, amax = 0;
  AutomaticScale automatic_scale = nullptr;
};

// `lines`: the deck's lines without their line ends; `name` names the deck
// in messages. With `data`, card 1's SCALE 0 is worked out on its values.
DeckCheck check_deck(const std::vector<std::string>& lines, std::string_view name,
                     const DeckData* data = nullptr);

// Reads the file, prints the check on standard output and returns its exit
// status (2 when the file cannot be read).
int check_deck_file(const std::string& path, const DeckData* data = nullptr);

}  // namespace kestrel
