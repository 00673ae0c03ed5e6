// The merge reads documents in large blocks but must see the very pieces
// that fgets with a 4096-byte buffer gives: a "%%Page:" at the start of a
// piece is renumbered, one further inside a long line is not.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "output/dsc_lines.h"
#include "output/line_pieces.h"

namespace {

std::FILE* stream_of(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

// fgets's pieces, each as long as the stream moved, so that NUL bytes in a
// piece count too.
std::vector<std::string> by_fgets(const std::string& text) {
  std::FILE* f = stream_of(text);
  std::vector<std::string> pieces;
  char buffer[kestrel::dsc::kLineBuffer];
  long at = 0;
  while (std::fgets(buffer, sizeof buffer, f) != nullptr) {
    const long now = std::ftell(f);
    pieces.push_back(text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(now - at)));
    at = now;
  }
  std::fclose(f);
  return pieces;
}

std::vector<std::string> by_blocks(const std::string& text, off_t& after) {
  std::FILE* f = stream_of(text);
  kestrel::LinePieces reader(f);
  std::vector<std::string> pieces;
  for (std::string_view piece; reader.next(piece);) pieces.emplace_back(piece);
  after = reader.after();
  EXPECT_FALSE(std::ferror(f));
  std::fclose(f);
  return pieces;
}

std::string lines_of(std::size_t length, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += std::string(length, 'a' + i % 26) + '\n';
  return text;
}

TEST(LinePieces, AreTheVeryPiecesOfFgets) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"no final newline", "%!PS\n%%Page: 1 1\nshowpage"},
      {"empty lines", "\n\n\nx\n\n"},
      {"a line of 4095 and its newline", std::string(4095, 'x') + "\n%%Page: 1 1\n"},
      {"a line of 4094 and its newline", std::string(4094, 'x') + "\n%%Page: 1 1\n"},
      {"a page mark inside a long line",
       std::string(4095, 'x') + "%%Page: 1 1\n" + std::string(9000, 'y')},
      {"NUL bytes", std::string("ab\0cd\n%%EOF\n", 12)},
      {"lines across the blocks", lines_of(99, 30000)},
      {"long lines across the blocks", lines_of(5000, 600)},
  };
  for (const Case& c : cases) {
    off_t after = -1;
    EXPECT_EQ(by_blocks(c.text, after), by_fgets(c.text)) << c.what;
    EXPECT_EQ(after, static_cast<off_t>(c.text.size())) << c.what;
  }
}

}  // namespace
