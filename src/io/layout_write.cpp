// Writing items by a layout: the lines, a text buffer, or a unit.
#include <string>
#include <type_traits>

#include "io/layout.h"
#include "io/number_fields.h"
#include "io/units.h"

namespace kestrel {
namespace {

// The line being written. Blanks of nX are held back until something
// follows them, so an X at the end of a line adds nothing (as Fortran).
class LineBuilder {
 public:
  void skip(int n) { pending_ += static_cast<std::size_t>(n); }
  void put(std::string_view s) {
    line_.append(pending_, ' ');
    pending_ = 0;
    line_ += s;
  }
  void end_line(std::vector<std::string>& lines) {
    lines.push_back(std::move(line_));
    line_.clear();
    pending_ = 0;
  }

 private:
  std::string line_;
  std::size_t pending_ = 0;
};

// A text item under Aw: the first w characters, or right-justified.
std::string edit_text(std::string_view text, int width) {
  if (width == 0) return std::string(text);
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

// One item under one data descriptor. An item of the wrong kind for its
// descriptor is a slip of the calling code: an integer is written as a
// real under E, F and G, anything else fills the field with asterisks so
// that the slip shows in the output.
std::string edit_item(const Layout::Node& node, const Value& item,
                      int scale) {
  const int w = node.width;
  auto mismatch = [w] { return std::string(static_cast<std::size_t>(w), '*'); };
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string_view>) {
          if (node.op == Layout::Op::A) return edit_text(v, w);
          return mismatch();
        } else {
          switch (node.op) {
            case Layout::Op::I:
              if constexpr (std::is_same_v<T, int>) return edit_integer(v, w);
              return mismatch();
            case Layout::Op::F:
              return edit_fixed(static_cast<double>(v), w, node.decimals,
                                scale);
            case Layout::Op::E:
              return edit_exponent(static_cast<double>(v), w, node.decimals,
                                   scale);
            case Layout::Op::G:
              return edit_general(static_cast<double>(v), w, node.decimals,
                                  scale);
            default:  // A with a number
              return std::string(static_cast<std::size_t>(w ? w : 1), '*');
          }
        }
      },
      item);
}

bool is_data(Layout::Op op) {
  return op == Layout::Op::A || op == Layout::Op::I || op == Layout::Op::E ||
         op == Layout::Op::F || op == Layout::Op::G;
}

}  // namespace

void append_chars(Values& items, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    items.emplace_back(text.substr(i, 1));
}

std::vector<std::string> format_lines(const Layout& layout,
                                      const Values& items) {
  const auto& nodes = layout.nodes();
  std::vector<std::string> lines;
  LineBuilder line;
  std::size_t next_item = 0;
  std::size_t i = 0;
  int scale = 0;
  // Items taken since the layout was last begun: when a whole pass takes
  // none, no descriptor would ever take them, and we stop.
  bool took_item = false;
  for (;;) {
    if (i == nodes.size()) {
      if (next_item >= items.size() || !took_item) break;
      line.end_line(lines);
      i = layout.reversion();
      took_item = false;
      continue;
    }
    const Layout::Node& node = nodes[i++];
    if (is_data(node.op)) {
      if (next_item >= items.size()) break;
      line.put(edit_item(node, items[next_item++], scale));
      took_item = true;
      continue;
    }
    switch (node.op) {
      case Layout::Op::Skip:
        line.skip(node.width);
        break;
      case Layout::Op::Literal:
        line.put(node.text);
        break;
      case Layout::Op::ScaleP:
        scale = node.scale;
        break;
      case Layout::Op::Slash:
        line.end_line(lines);
        break;
      default:  // ":" is handled below
        break;
    }
    if (node.op == Layout::Op::Colon && next_item >= items.size()) break;
  }
  line.end_line(lines);
  return lines;
}

std::string format_buffer(const Layout& layout, std::size_t len,
                          const Values& items) {
  std::string first = format_lines(layout, items).front();
  first.resize(len, ' ');
  return first;
}

void write(int unit, const Layout& layout, const Values& items) {
  for (const std::string& line : format_lines(layout, items))
    units::write_line(unit, line);
}

}  // namespace kestrel

