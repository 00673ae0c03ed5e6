// The PostScript document-structure comment lines that the output merge
// recognises, by their first characters. A text line is read in pieces of
// at most 4095 characters (a 4096-byte buffer), each tested by itself
// (line_pieces.h).
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrel::dsc {

constexpr std::size_t kLineBuffer = 4096;

constexpr std::string_view kPage = "%%Page:";          // one page begins
constexpr std::string_view kPages = "%%Pages:";        // final page count
constexpr std::string_view kEof = "%%EOF";             // end of document
constexpr std::string_view kTrailer = "%%Trailer";     // dropped
// Page-count placeholders of a document header: ordinary lines.
constexpr std::string_view kPlaceholders[] = {"%%Pages: (at end)",
                                              "%%Pages: (atend)"};

inline bool begins(std::string_view piece, std::string_view prefix) {
  return piece.substr(0, prefix.size()) == prefix;
}

inline bool is_placeholder(std::string_view piece) {
  for (std::string_view p : kPlaceholders)
    if (begins(piece, p)) return true;
  return false;
}

// A final "%%Pages:" or "%%EOF" line: the end of a document's body. The
// placeholders are tested first, so they never end a body.
inline bool ends_body(std::string_view piece) {
  return !is_placeholder(piece) && (begins(piece, kPages) || begins(piece, kEof));
}

}  // namespace kestrel::dsc
