/*
 * Reads one card line into named fields and warns about its characters and about digits that run
 * across field boundaries. slots_of gives each data descriptor of a layout its starting column.
 * read_card_fields reads the line once with the program's field reader into per-slot buffers, then
 * groups consecutive slots under the given names, recording each group's columns, raw text and
 * value. line_warnings looks only at the line's bytes, while boundary_warnings works on the fields
 * that read_card_fields returned.
 */
#include "deck/deck_check_fields.h"
#include "io/layout.h"

#include <cstdio>
#include <set>

namespace kestrel::deck_check {
namespace {

using Op = Layout::Op;

bool is_data(Op op) { return op == Op::A || op == Op::I || op == Op::E || op == Op::G; }
bool is_numeric(Op op) { return op == Op::I || op == Op::E || op == Op::G; }

// Data descriptors with their columns, in order.
struct Slot {
  Layout::Node node;
  int first;
};

// The column starts at 1 and advances by the width of each skip and each data descriptor; other
// nodes do not move it. For example, "(10X,I1,I4)" puts I1 at column 11 and I4 at column 12.
std::vector<Slot> slots_of(const Layout& layout) {
  std::vector<Slot> slots;
  int column = 1;
  for (const Layout::Node& n : layout.nodes()) {
    if (n.op == Op::Skip) column += n.width;
    if (!is_data(n.op)) continue;
    slots.push_back({n, column});
    column += n.width;
  }
  return slots;
}

// Columns past the end of the line read as blanks, so a short line still yields the field's full
// width.
std::string columns_of(std::string_view line, int first, int last) {
  std::string s;
  for (int c = first; c <= last; ++c)
    s += c <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(c - 1)] : ' ';
  return s;
}

std::string number_text(const Field& f) {
  char buf[40];
  if (f.op == Op::I)
    std::snprintf(buf, sizeof buf, "%.0f", f.number);
  else
    std::snprintf(buf, sizeof buf, "%.7g", f.number);
  return buf;
}

bool digit_like(char c) { return (c >= '0' && c <= '9') || c == '.'; }

}  // namespace

// A field is blank when its raw columns hold no character other than a space, which includes an
// empty raw string.
bool Field::blank() const { return raw.find_first_not_of(' ') == std::string::npos; }

std::string Field::value() const {
  if (op == Op::A) return "\"" + text + "\"";
  return blank() ? number_text(*this) + " (blank)" : number_text(*this);
}

Card read_card_fields(std::string_view layout_text, const Names& names,
                      std::string_view line) {
  const Layout layout(layout_text);
  const std::vector<Slot> slots = slots_of(layout);
  // Every slot gets an int, a real and 80 bytes of text, so each target can be found by its slot
  // index; only the buffer that matches the slot's op is filled. An A slot gets a span of its own
  // width inside its 80 bytes.
  std::vector<int> ints(slots.size());
  std::vector<float> reals(slots.size());
  std::vector<char> chars(slots.size() * 80, ' ');
  Targets targets;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Op op = slots[i].node.op;
    if (op == Op::I) targets.push_back(into(ints[i]));
    else if (op == Op::A)
      targets.push_back(into(std::span<char>(chars.data() + i * 80,
                                             static_cast<std::size_t>(slots[i].node.width))));
    else targets.push_back(into(reals[i]));
  }
  Card card;
  // A read error is only recorded here, and the fields are still collected, so the listing can
  // show the card before the caller refuses it.
  if (auto err = read_fields(layout, line, targets))
    card.error = "columns " + std::to_string(err->first_column) + "-" +
                 std::to_string(err->last_column) + ": cannot read '" + err->field + "'";

  std::size_t i = 0;
  for (const auto& [name, count] : names) {
    // If a name needs more slots than the layout has left, grouping stops and that name and all
    // later names are dropped.
    if (i + static_cast<std::size_t>(count) > slots.size()) break;
    Field f;
    f.name = name;
    f.op = slots[i].node.op;
    f.decimals = slots[i].node.decimals;
    f.first = slots[i].first;
    // A group runs from its first slot's column to the last column of its final slot; for example,
    // XLABEL with a count of 20 over 20A1 covers columns 1-20.
    const Slot& end = slots[i + static_cast<std::size_t>(count) - 1];
    f.last = end.first + end.node.width - 1;
    f.raw = columns_of(line, f.first, f.last);
    // A text group joins the characters of every slot it covers, but a numeric group keeps only
    // the value of its last slot in number.
    for (int k = 0; k < count; ++k, ++i) {
      if (f.op == Op::A)
        f.text.append(chars.data() + i * 80, static_cast<std::size_t>(slots[i].node.width));
      else if (f.op == Op::I)
        f.number = ints[i];
      else
        f.number = reals[i];
    }
    card.fields.push_back(std::move(f));
  }
  return card;
}

std::vector<std::string> line_warnings(std::string_view line) {
  std::vector<std::string> w;
  bool tab = false, high = false, control = false;
  int first_tab = 0, first_high = 0, first_control = 0;
  // Only the first column of each kind is kept. The else-if chain classes each byte at most once,
  // and a tab is never counted as a control character.
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    const int column = static_cast<int>(i) + 1;
    if (c == '\t' && !tab) tab = true, first_tab = column;
    else if (c >= 0x80 && !high) high = true, first_high = column;
    else if ((c < 0x20 || c == 0x7f) && c != '\t' && !control) control = true, first_control = column;
  }
  if (tab)
    w.push_back("a tab in column " + std::to_string(first_tab) +
                ": the card reader counts it as one column, not as the blanks it shows");
  if (high)
    w.push_back("a byte outside ASCII in column " + std::to_string(first_high) +
                " (a UTF-8 character such as \"\xC2\xB0\" takes two or more columns and shifts "
                "every later field)");
  if (control)
    w.push_back("a control character in column " + std::to_string(first_control) +
                " (a DOS line end?)");
  if (line.size() > 80)
    w.push_back(std::to_string(line.size()) +
                " columns: a card has 80, the columns past 80 are not read");
  return w;
}

// A boundary between columns c and c+1 where digits run on, unless a field
// of a single column stands on either side (its digit always touches its
// neighbours, "    04" for a field ending in 0 and KPLOT 4).
std::vector<std::string> boundary_warnings(const Card& card, std::string_view line) {
  std::vector<std::string> w;
  auto at = [&](int c) {
    return c >= 1 && c <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(c - 1)] : ' ';
  };
  auto field_at = [&](int c) -> const Field* {
    for (const Field& f : card.fields)
      if (c >= f.first && c <= f.last) return &f;
    return nullptr;
  };
  // The set keeps a boundary shared by two numeric fields from being reported twice; for fields in
  // columns 11-20 and 21-30, both give the boundary 20|21.
  std::set<int> seen;
  for (const Field& f : card.fields) {
    if (!is_numeric(f.op)) continue;
    // Each numeric field checks the boundary just before its first column and the one just after
    // its last column.
    for (int c : {f.first - 1, f.last}) {
      if (c < 1 || !seen.insert(c).second) continue;
      if (!digit_like(at(c)) || !digit_like(at(c + 1))) continue;
      const Field* left = field_at(c);
      const Field* right = field_at(c + 1);
      if ((left && left->op != Op::A && left->last == left->first) ||
          (right && right->op != Op::A && right->last == right->first))
        continue;
      w.push_back("digits run across columns " + std::to_string(c) + " and " +
                  std::to_string(c + 1) + " (" + (left ? left->name : "unread columns") +
                  " | " + (right ? right->name : "unread columns") +
                  "): is a number shifted by a column?");
    }
  }
  return w;
}

}  // namespace kestrel::deck_check
