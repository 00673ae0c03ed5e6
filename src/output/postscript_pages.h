// The pages of a PostScript file by its document-structure comments: one
// document, or the chain of documents that the PostScript merge builds,
// each a header (and prolog) followed by pages that begin at "%%Page:".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrel {

class PostScriptPages {
 public:
  // Reads the file at `path`; fault() says what is wrong when it cannot be
  // read or has no "%%Page:" comment.
  explicit PostScriptPages(const std::string& path);

  const std::string& fault() const { return fault_; }
  int count() const { return static_cast<int>(pages_.size()); }
  // Page `number` (from 1) as a document of its own: the header of its
  // document with the page count 1, the page numbered "%%Page: 1 1", and a
  // trailer with the final count 1 and "%%EOF".
  std::string single_page(int number) const;

 private:
  struct Range {
    std::size_t first, end;  // lines [first, end)
  };
  struct Page {
    Range lines;
    std::size_t document;
  };
  std::vector<std::string> lines_;  // each with its line end
  std::vector<Range> headers_;      // one per document
  std::vector<Range> trailers_;     // one per document, perhaps empty
  std::vector<Page> pages_;
  std::string fault_;
};

}  // namespace kestrel
