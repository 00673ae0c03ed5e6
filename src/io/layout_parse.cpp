// Compiling a layout text such as "(10X,5E10.0,1X,2I2,2I5,I1,2I2)" into its
// node list, once; writing and reading then walk the nodes only.
#include <cctype>
#include <stdexcept>
#include <string>

#include "io/layout.h"

namespace kestrel {
namespace {

// Repeat counts and widths beyond this are typing errors, and keep the
// expanded node list small.
constexpr long kMaxCount = 100000;
// Nested repeats multiply; past this many nodes a layout is refused rather
// than exhaust the memory.
constexpr std::size_t kMaxNodes = 1000000;

Layout::Node make_node(Layout::Op op, int width = 0) {
  Layout::Node node;
  node.op = op;
  node.width = width;
  return node;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // The whole layout: "(" list ")" with nothing but blanks around it.
  void parse(std::vector<Layout::Node>& nodes, std::size_t& reversion) {
    skip_blanks();
    expect('(');
    list(nodes, /*top=*/true, reversion);
    expect(')');
    skip_blanks();
    if (pos_ != text_.size()) fail("text after the closing parenthesis");
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::invalid_argument("malformed layout \"" + std::string(text_) +
                                "\": " + what + " at column " +
                                std::to_string(pos_ + 1));
  }

  // Blanks outside quoted texts mean nothing, as in Fortran.
  void skip_blanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  char peek() {
    skip_blanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++pos_;
  }
  bool at_digit() { return std::isdigit(static_cast<unsigned char>(peek())); }

  // An unsigned count of at least `min`; -1 when no digit stands here.
  long number(long min) {
    if (!at_digit()) return -1;
    const std::size_t start = pos_;
    long n = 0;
    while (at_digit()) {
      n = n * 10 + (text_[pos_++] - '0');
      if (n > kMaxCount) {
        pos_ = start;
        fail("number too large");
      }
    }
    if (n < min) {
      pos_ = start;
      fail("number must be at least " + std::to_string(min));
    }
    return n;
  }
  long required_number(long min, const char* what) {
    const long n = number(min);
    if (n < 0) fail(std::string("missing ") + what);
    return n;
  }

  // Items separated by commas; Fortran lets the comma go around "/" and ":"
  // and after a scale factor, and so do we.
  void list(std::vector<Layout::Node>& nodes, bool top,
            std::size_t& reversion) {
    bool after_comma = false;
    for (;;) {
      const char c = peek();
      if (c == ')') {
        if (after_comma) fail("item expected after ','");
        return;
      }
      if (c == '\0') fail("missing ')'");
      if (c == ',') fail("empty item");
      const char last = item(nodes, top, reversion);
      after_comma = false;
      if (peek() == ',') {
        ++pos_;
        after_comma = true;
      } else {
        // Without a comma only "/", ":" and "kP" may touch the next item.
        const char next = peek();
        if (next != ')' && next != '/' && next != ':' && last != '/' &&
            last != ':' && last != 'P')
          fail("expected ',' or ')'");
      }
    }
  }

  // One item; returns a letter naming its kind for the comma rules.
  char item(std::vector<Layout::Node>& nodes, bool top,
            std::size_t& reversion) {
    char c = peek();
    if (c == '\'' || c == '"') {
      literal(nodes);
      return '\'';
    }
    if (c == '/' || c == ':') {
      ++pos_;
      nodes.push_back(make_node(c == '/' ? Layout::Op::Slash : Layout::Op::Colon));
      return c;
    }
    if (c == '-' || c == '+') {  // a signed scale factor, "-1P"
      const bool neg = c == '-';
      ++pos_;
      const long k = required_number(0, "scale factor");
      scale(nodes, neg ? -k : k);
      return 'P';
    }
    const std::size_t count_column = pos_;
    const long count = number(0);
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(peek())));
    if (c == 'P') {
      if (count < 0) fail("missing scale factor");
      scale(nodes, count);
      return 'P';
    }
    if (count == 0) {
      pos_ = count_column;
      fail("repeat count must be at least 1");
    }
    const long repeat = count < 0 ? 1 : count;
    if (c == '(') {
      group(nodes, repeat, count_column, top, reversion);
      return ')';
    }
    if (c == '/') {  // "2/" ends two lines
      check_room(nodes.size(), 1, repeat, count_column);
      ++pos_;
      for (long i = 0; i < repeat; ++i) nodes.push_back(make_node(Layout::Op::Slash));
      return '/';
    }
    if (c == 'X') {
      ++pos_;
      // "nX": the count is the width, not a repeat.
      nodes.push_back(make_node(Layout::Op::Skip, static_cast<int>(repeat)));
      return 'X';
    }
    const Layout::Node node = data_descriptor(c);
    check_room(nodes.size(), 1, repeat, count_column);
    for (long i = 0; i < repeat; ++i) nodes.push_back(node);
    return c;
  }

  void check_room(std::size_t have, std::size_t size, long repeat,
                  std::size_t column) {
    if (size != 0 && static_cast<std::size_t>(repeat) >
                         (kMaxNodes - have) / size) {
      pos_ = column;
      fail("layout too long");
    }
  }

  void scale(std::vector<Layout::Node>& nodes, long k) {
    ++pos_;  // the P
    Layout::Node node = make_node(Layout::Op::ScaleP);
    node.scale = static_cast<int>(k);
    nodes.push_back(node);
  }

  // 'text' with '' standing for one quote.
  void literal(std::vector<Layout::Node>& nodes) {
    const char quote = text_[pos_];
    const std::size_t open = pos_++;
    Layout::Node node = make_node(Layout::Op::Literal);
    for (;;) {
      if (pos_ >= text_.size()) {
        pos_ = open;
        fail("unterminated text");
      }
      const char c = text_[pos_++];
      if (c != quote) {
        node.text += c;
      } else if (pos_ < text_.size() && text_[pos_] == quote) {
        node.text += quote;
        ++pos_;
      } else {
        break;
      }
    }
    nodes.push_back(std::move(node));
  }

  void group(std::vector<Layout::Node>& nodes, long repeat,
             std::size_t count_column, bool top, std::size_t& reversion) {
    const std::size_t begin = nodes.size();
    ++pos_;  // the (
    std::vector<Layout::Node> body;
    std::size_t inner_reversion = 0;
    list(body, /*top=*/false, inner_reversion);
    expect(')');
    check_room(nodes.size(), body.size(), repeat, count_column);
    for (long i = 0; i < repeat; ++i)
      nodes.insert(nodes.end(), body.begin(), body.end());
    if (top) reversion = begin;
  }

  Layout::Node data_descriptor(char c) {
    const std::size_t column = pos_;
    Layout::Node node = make_node(Layout::Op::A);
    switch (c) {
      case 'A':
        ++pos_;
        node.op = Layout::Op::A;
        node.width = static_cast<int>(number(1));
        if (node.width < 0) node.width = 0;  // bare A: the item's length
        return node;
      case 'I':
        ++pos_;
        node.op = Layout::Op::I;
        node.width = static_cast<int>(required_number(1, "width"));
        return node;
      case 'E':
      case 'F':
      case 'G':
        ++pos_;
        node.op = c == 'E' ? Layout::Op::E
                  : c == 'F' ? Layout::Op::F
                             : Layout::Op::G;
        node.width = static_cast<int>(required_number(1, "width"));
        expect('.');
        node.decimals = static_cast<int>(required_number(0, "decimals"));
        return node;
      default:
        pos_ = column;
        fail("unknown descriptor");
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

Layout::Layout(std::string_view text) : text_(text) {
  Parser(text).parse(nodes_, reversion_);
}

}  // namespace kestrel
