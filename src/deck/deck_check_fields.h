// One card of the deck checker: the fields of a card layout with their
// names and columns, read by the program's field reader, and the warnings
// that belong to the fields of a single card.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/layout.h"

namespace kestrel::deck_check {

struct Field {
  std::string name;
  int first = 0, last = 0;  // 1-based columns
  Layout::Op op = Layout::Op::I;
  int decimals = 0;
  std::string raw;    // the columns as they stand
  double number = 0;  // I, E, G as read
  std::string text;   // A as read
  bool blank() const;
  std::string value() const;  // as the program takes it
};

// The fields of `layout` named in order; each name covers `count` data
// descriptors ("XLABEL", 20 for "20A1").
using Names = std::vector<std::pair<std::string, int>>;

struct Card {
  std::vector<Field> fields;
  std::optional<std::string> error;  // the field that cannot be read
};

Card read_card_fields(std::string_view layout_text, const Names& names,
                      std::string_view line);

// "line N: " warnings for the characters of a line: tabs, bytes outside
// ASCII, other control characters, more than 80 columns.
std::vector<std::string> line_warnings(std::string_view line);

// Digits that run from one numeric field into the next one.
std::vector<std::string> boundary_warnings(const Card& card, std::string_view line);

}  // namespace kestrel::deck_check
