// The rules of the deck as one table: each card's fields by name, with the
// data descriptors of the card's layout they cover, what they mean, where
// cards 1-3 put them and the values an edit may give them; and the checks a
// run makes on the cards with the end each raises. The run's card reading,
// the deck checker and the deck editor all walk these, so a field has one
// name and a bad deck one end wherever it is read.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deck/cards.h"
#include "deck/layouts.h"
#include "io/ends.h"
#include "io/layout.h"

namespace kestrel::card_rules {

// Where the fields of cards 1-3 are read to; `spare` holds the four numeric
// fields of card 1 that are read for no effect.
struct Places {
  Card1* c1 = nullptr;
  Card2* c2 = nullptr;
  Card3* c3 = nullptr;
  int* spare = nullptr;  // four ints
};

// One field of a card. A field of a numbered card (IPAT, CLEV, ARB) stands
// for each of its seven fields, named NAME(k).
struct FieldRule {
  std::string_view name;
  int descriptors = 1;  // data descriptors of the layout it covers: 20 for "20A1"
  std::string_view meaning;
  // Appends the targets of the field; cards 1-3 only.
  void (*place)(const Places&, Targets&) = nullptr;
  // Integer values an edit may give; least > most takes any that fits.
  int least = 1, most = 0;
};

struct CardRules {
  const card_layouts::CardKind& kind;
  std::span<const FieldRule> fields;
  bool numbered = false;  // fields(k) counted across the cards of a plot
};

extern const CardRules kCard1;
extern const CardRules kCard2;
extern const CardRules kCard3;
extern const CardRules kPatternCard;
extern const CardRules kMorePatternCard;
extern const CardRules kFirstShadingLevelCard;
extern const CardRules kShadingLevelCard;
extern const CardRules kLevelCard;

// The targets of cards 1-3, in the order of the layout.
Targets targets_of(const CardRules& card, const Places& places);

// The name of the field `index` (0-based) of a card whose first numbered
// field is `first`: "SCALE", "IPAT(8)".
std::string field_name(const CardRules& card, std::size_t index, int first);

// The names of a card's fields, each with the data descriptors it covers;
// a numbered card's seven fields counted from `first`.
std::vector<std::pair<std::string, int>> field_names(const CardRules& card, int first);

// ---- The checks of the run and the ends they raise ----------------------------------
struct Broken {
  End end;
  std::string reason;
};

// Card 1: SCALE 0 (automatic) cannot go with explicit levels (FINC < 0).
std::optional<Broken> levels_request(float scale, float finc);
// Pattern card 1: NPATS within the 28 bands held.
std::optional<Broken> band_count(int npats);
// A pattern card: the fill code of `band`.
std::optional<Broken> fill_code(int code, int band);
// The explicit levels a negative FINC asks for, no more than 28; the end
// depends on the plot kind that reads them.
std::optional<Broken> level_count(int nreq, bool shaded);

// The levels a negative FINC asks for: the whole part of -FINC, saturated
// so that a huge interval asks for "too many" instead of overflowing.
int levels_requested(float minus_finc);

}  // namespace kestrel::card_rules
