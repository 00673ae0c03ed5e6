// Cards 2 and 3: the axis titles and ranges, and the plot title, each
// echoed on the listing with its own layout.
#include "driver/cards_titles.h"

#include <span>

#include "driver/card_layouts.h"
#include "driver/cards_reading.h"
#include "driver/plot.h"
#include "io/layout.h"
#include "io/unit_numbers.h"

namespace kestrel {
namespace {

const Layout kCard2(card_layouts::kCard2);
const Layout kCard3(card_layouts::kCard3);

constexpr std::size_t kAxisTitleRead = 20;  // the rest is room for a prefix
constexpr std::size_t kTitleRead = 80;

std::span<char> read_part(std::span<char> text, std::size_t n) {
  return text.first(n);
}

std::string_view as_text(std::span<const char> text, std::size_t n) {
  return std::string_view(text.data(), n);
}

}  // namespace

void read_card2(Card2& c2) {
  Targets t;
  append_char_targets(t, read_part(c2.xlabel, kAxisTitleRead));
  t.push_back(into(c2.xmin));
  t.push_back(into(c2.xmax));
  append_char_targets(t, read_part(c2.ylabel, kAxisTitleRead));
  t.push_back(into(c2.ymin));
  t.push_back(into(c2.ymax));
  read_card_or_end(kCard2, t, End::DeckEndsAtCard2);

  Values echo;
  append_chars(echo, as_text(c2.xlabel, kAxisTitleRead));
  echo.push_back(c2.xmin);
  echo.push_back(c2.xmax);
  append_chars(echo, as_text(c2.ylabel, kAxisTitleRead));
  echo.push_back(c2.ymin);
  echo.push_back(c2.ymax);
  write(kListingUnit, kCard2, echo);
}

void read_card3(Card3& c3) {
  Targets t;
  append_char_targets(t, read_part(c3.title, kTitleRead));
  read_card_or_end(kCard3, t, End::DeckEndsAtCard3);

  Values echo;
  append_chars(echo, as_text(c3.title, kTitleRead));
  write(kListingUnit, kCard3, echo);
}

}  // namespace kestrel
