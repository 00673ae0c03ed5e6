// A deck edited and shown by field name: the fields of a plot's cards as
// the deck's rules name them ("2:IANN=2"), each value written into its
// columns the way the card reader takes it back, everything else of the
// deck kept byte for byte. An edit the rules refuse leaves the deck as it
// was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// PLOT:NAME=VALUE, the plot counted from 1.
struct FieldEdit {
  int plot = 0;
  std::string name;
  std::string value;
};

// "2:IANN=2" as an edit; "" or why it cannot be one.
std::string parse_field_edit(std::string_view text, FieldEdit& edit);

struct EditedDeck {
  std::string text;               // the whole deck, edited
  std::string refusal;            // "" or the field and why it was refused
  std::vector<std::string> done;  // "plot 2: IANN = 2 (columns 77-78)"
};

// The edits applied in order to the deck `text`.
EditedDeck edit_deck(const std::string& text, const std::vector<FieldEdit>& edits);

// The fields of plot `plot`, one "NAME = value  (columns a-b) meaning" a
// line; "" with `refusal` set when the deck has no such plot.
std::string show_plot_fields(const std::string& text, int plot, std::string& refusal);

// The command line's forms over the file: `specs` the texts after --set.
// Status 0, 1 when the file cannot be read or written, 2 for an edit
// refused (the file untouched).
int edit_deck_file(const std::string& path, const std::vector<std::string>& specs);
int show_deck_plot(const std::string& path, const std::string& plot);

}  // namespace kestrel
