// Fixed-column layouts: the one reader and writer of card, listing and label
// layouts such as "(10X,5E10.0,1X,2I2,2I5,I1,2I2)" or
// "('0',A8,'  END  ',A8,9A8,I8)".
//
// A layout is compiled once (keep it in a static const Layout) and then
// applied to any number of lines. Descriptors: nX, 'text', Aw, A, Iw, Ew.d,
// Fw.d, Gw.d, 1P, /, :, with repeat counts and parenthesised groups; when
// items remain after the last descriptor the layout is used again from its
// start on a new line.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrel {

class Layout {
 public:
  // Throws std::invalid_argument naming the layout and the column of a
  // descriptor it does not know.
  explicit Layout(std::string_view text);

  enum class Op { Skip, Literal, A, I, E, F, G, ScaleP, Slash, Colon };
  struct Node {
    Op op;
    int width = 0;     // X, A, I, E, F, G (0 for a bare A)
    int decimals = 0;  // E, F, G
    int scale = 0;     // P
    std::string text;  // Literal
  };

  const std::string& text() const { return text_; }
  // The descriptors with repeat counts expanded, in order.
  const std::vector<Node>& nodes() const { return nodes_; }
  // Where the layout is taken up again when items remain after its last
  // descriptor: the first node of the last top-level parenthesised group
  // (with its repeat count), or 0 when there is no such group.
  std::size_t reversion() const { return reversion_; }

 private:
  std::string text_;
  std::vector<Node> nodes_;
  std::size_t reversion_ = 0;
};

// ---- Writing -------------------------------------------------------------

// An item written by a layout: an integer, a real (float or double), or a
// text.
using Value = std::variant<int, float, double, std::string_view>;
using Values = std::vector<Value>;

// Append the characters of `text` as items of one character each, as a
// Fortran array written with "80A1" is.
void append_chars(Values& items, std::string_view text);

// The lines the layout writes for the items ("/" and the reuse of the layout
// begin new lines). Nothing is ever refused: a number that does not fit its
// field is written as asterisks.
std::vector<std::string> format_lines(const Layout& layout,
                                      const Values& items);
// The first line written, into a text buffer of `len` characters, cut or
// blank-padded.
std::string format_buffer(const Layout& layout, std::size_t len,
                          const Values& items);
// Write the lines on a unit.
void write(int unit, const Layout& layout, const Values& items);

// ---- Reading -------------------------------------------------------------

// Where a data descriptor puts what it reads.
struct Target {
  enum class Kind { Int, Real, Text };
  Kind kind;
  void* p;
  std::size_t len;  // Text: the length of the character item
};
inline Target into(int& v) { return {Target::Kind::Int, &v, 0}; }
inline Target into(float& v) { return {Target::Kind::Real, &v, 0}; }
// One character item (taken by one A descriptor).
inline Target into(std::span<char> text) {
  return {Target::Kind::Text, text.data(), text.size()};
}
using Targets = std::vector<Target>;
// One single-character item per character of `text` ("20A1" into an array).
void append_char_targets(Targets& targets, std::span<char> text);

// A field that could not be read: its 1-based columns and its text.
struct FieldError {
  int first_column;
  int last_column;
  std::string field;
};

// Read one card by the layout. A short line reads as if padded with blanks.
std::optional<FieldError> read_fields(const Layout& layout,
                                      std::string_view line,
                                      const Targets& targets);

// Read the next line of a text unit by the layout.
struct ReadOutcome {
  enum class Status { Ok, End, Error } status;
  // For Error: "<file>, line <n>, columns <a>-<b>: cannot read '<field>'".
  std::string message;
};
ReadOutcome read(int unit, const Layout& layout, const Targets& targets);

}  // namespace kestrel
