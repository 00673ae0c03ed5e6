// Reading one card of the deck on unit 5 by its layout.
#pragma once

#include <string>
#include <string_view>

#include "deck/layouts.h"
#include "io/layout.h"
#include "io/ends.h"

namespace kestrel {

// Read the next card of the deck by `layout`. False at the end of the deck.
// A field that cannot be read ends the run as a read error of the deck
// (message naming file, line and columns on standard error, status 134).
bool read_card(const Layout& layout, const Targets& targets);

// The next line of the deck as it stands; false at the end of the deck. A
// line that cannot be read ends the run as a read error of the deck.
bool read_card_line(std::string& line);

// Ends the run as a read error of the deck at the line last read, naming
// its columns and text, with `why` after it when not empty.
[[noreturn]] void refuse_card_columns(int first_column, int last_column,
                                      const std::string& field, const std::string& why);

// Read the next card of `kind` by `layout` (its layout, parsed once by the
// caller); the end of the deck ends the run as the kind says: with its
// status, or as a read error of the deck naming the card (`what`).
void read_card_of(const card_layouts::CardKind& kind, const Layout& layout,
                  const Targets& targets, std::string_view what);

// As read_card_of, for a card of one line; gives the line as it stands.
std::string read_card_line_of(const card_layouts::CardKind& kind, const Layout& layout,
                              const Targets& targets, std::string_view what);

// Writes a note about the card just read on standard error, naming the
// deck, the line and the columns: "kestrel: cards, line 7, columns 11-20: ...".
void note_card_columns(int first_column, int last_column, const std::string& what);

}  // namespace kestrel
