#include "run/card_feed.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "io/layout.h"
#include "io/ends.h"
#include "io/unit_numbers.h"
#include "io/units.h"

namespace kestrel {
namespace {

constexpr int kCards = kCardUnit;
constexpr int kShared = kSharedCardUnit;
constexpr int kRest = kRestCardUnit;

constexpr int kColumns = 80;
const Layout& card_layout() {
  static const Layout kCard("(A80)");
  return kCard;
}

void open_card_file(int unit, const std::string& name) {
  if (const int err = units::connect(unit, name, units::Form::Formatted))
    abort_run("kestrel: cannot open \"" + name + "\" for unit " +
              std::to_string(unit) + ": " + std::strerror(err));
}

// The next card image of "Input_Cards": false at its end.
bool next_card(std::span<char> card) {
  const ReadOutcome r = read(kShared, card_layout(), {into(card)});
  if (r.status == ReadOutcome::Status::End) return false;
  if (r.status == ReadOutcome::Status::Error)
    abort_run("kestrel: cannot read \"Input_Cards\": " + r.message);
  return true;
}

void put_card(int unit, std::span<const char> card) {
  write(unit, card_layout(), {std::string_view(card.data(), card.size())});
}

bool is_separator(std::string_view card) {
  return card.starts_with("+W 00") || card.starts_with("*EOR");
}

// A card file that could not be written (reported when its unit was
// closed) ends the run with exit status 255 before "Input_Cards" is
// changed: the job's cards stay where they were.
[[noreturn]] void unwritten() {
  units::close_all();
  throw RunEnd{255};
}

// Unit 5 stands at the first card of what was written to it.
void close_deck() {
  units::end_file(kCards);
  if (!units::flush(kCards)) {
    units::close(kCards);
    unwritten();
  }
  units::rewind(kCards);
}

// The separator was found: what follows it, and only that, becomes the new
// "Input_Cards" (a "Scratch" left by an earlier step is emptied first).
void keep_rest(std::span<char> card) {
  units::end_file(kRest);
  while (next_card(card)) put_card(kRest, card);
  units::close(kShared);
  if (!units::close(kRest)) unwritten();
  // A rename in place of a shell's move: no name reaches a command line.
  if (std::rename("Scratch", "Input_Cards") != 0) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "kestrel: cannot move \"Scratch\" to \"Input_Cards\": %s\n",
                 std::strerror(errno));
    units::close_all();
    throw RunEnd{255};
  }
}

}  // namespace

void jclpnt_card_feed() {
  open_card_file(kCards, "Ftn_Unit_5");
  open_card_file(kShared, "Input_Cards");
  open_card_file(kRest, "Scratch");
  units::rewind(kCards);
  units::rewind(kShared);
  units::rewind(kRest);

  char buffer[kColumns];
  const std::span<char> card(buffer, kColumns);
  while (next_card(card)) {
    if (is_separator(std::string_view(buffer, kColumns))) {
      close_deck();
      keep_rest(card);
      return;
    }
    put_card(kCards, card);
  }
  close_deck();
  // Every card was taken: "Input_Cards" is left empty.
  units::rewind(kShared);
  units::end_file(kShared);
  if (!units::close(kShared)) unwritten();
  units::close(kRest);
}

}  // namespace kestrel
