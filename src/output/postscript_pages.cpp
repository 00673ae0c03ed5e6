// Reading a PostScript file into documents and pages.
#include "output/postscript_pages.h"

#include <fstream>
#include <sstream>

#include "output/dsc_lines.h"

namespace kestrel {
namespace {

bool begins(const std::string& line, std::string_view prefix) {
  return dsc::begins(line.c_str(), prefix);
}

// A document begins with "%!" ("%!PS-Adobe-3.0", "%!PS-Adobe-2.0").
bool begins_document(const std::string& line) { return begins(line, "%!"); }

// A page taken out as a document of its own keeps its own box.
std::string numbered_header_line(const std::string& line, const std::string& page_box) {
  // A real "%%Pages:" count becomes 1; a placeholder line is kept as it stands.
  if (begins(line, dsc::kPages) && !dsc::is_placeholder(line.c_str()))
    return "%%Pages: 1\n";
  // page_box still holds its line end, so the result is a whole line.
  if (begins(line, "%%BoundingBox:") && !page_box.empty())
    return "%%BoundingBox:" + page_box;
  return line;
}

}  // namespace

// Each line is kept with a line end added back, even a last line that had none.
PostScriptPages::PostScriptPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fault_ = "cannot be opened";
    return;
  }
  for (std::string line; std::getline(in, line);)
    lines_.push_back(line + "\n");
  if (in.bad()) {
    fault_ = "cannot be read";
    return;
  }
  enum class Part { Header, Body, Trailer } part = Part::Header;
  headers_.push_back({0, 0});
  trailers_.push_back({0, 0});
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& l = lines_[i];
    // A "%!" line opens a new document only once the current one is past its header. Each document
    // gets its own header and trailer ranges, which stay empty until lines reach them.
    if (i > 0 && begins_document(l) && part != Part::Header) {
      headers_.push_back({i, i});
      trailers_.push_back({i, i});
      part = Part::Header;
    }
    const std::size_t doc = headers_.size() - 1;
    if (begins(l, dsc::kPage)) {
      pages_.push_back({{i, i}, doc});
      part = Part::Body;
    } else if (part == Part::Body &&
               (begins(l, dsc::kTrailer) || dsc::ends_body(l.c_str()))) {
      trailers_[doc] = {i, i};
      part = Part::Trailer;
    }
    // Every line extends the range of the part it falls in. With the lines "%!PS", "%%Pages: 2",
    // "%%Page: 1 1", a drawing line, "%%Trailer" and a final line, the header is [0,2), the page
    // [2,4) and the trailer [4,6).
    switch (part) {
      case Part::Header: headers_[doc].end = i + 1; break;
      case Part::Body: pages_.back().lines.end = i + 1; break;
      case Part::Trailer: trailers_[doc].end = i + 1; break;
    }
  }
  if (pages_.empty()) fault_ = "has no page comments (\"%%Page:\" lines)";
}

std::string PostScriptPages::single_page(int number) const {
  // at() throws for a number outside 1..count().
  const Page& p = pages_.at(static_cast<std::size_t>(number - 1));
  std::ostringstream out;
  const Range h = headers_[p.document];
  std::string page_box;
  // The first "%%PageBoundingBox:" of the page gives its box.
  for (std::size_t i = p.lines.first; i < p.lines.end && page_box.empty(); ++i)
    if (begins(lines_[i], "%%PageBoundingBox:"))
      page_box = lines_[i].substr(std::string_view("%%PageBoundingBox:").size());
  for (std::size_t i = h.first; i < h.end; ++i)
    out << numbered_header_line(lines_[i], page_box);
  out << "%%Page: 1 1\n";
  // The page's own "%%Page:" line is skipped, since a new one was written above.
  for (std::size_t i = p.lines.first + 1; i < p.lines.end; ++i)
    out << lines_[i];
  // The document's own trailer (its "end" and the like) without its final
  // lines, then the final count of one page.
  const Range t = trailers_[p.document];
  bool trailer_mark = false;
  for (std::size_t i = t.first; i < t.end; ++i) {
    // Final lines are dropped, so only the one count below ends the file; "%%Trailer" is added
    // when the trailer has none.
    if (dsc::ends_body(lines_[i].c_str())) continue;
    trailer_mark = trailer_mark || begins(lines_[i], dsc::kTrailer);
    out << lines_[i];
  }
  if (!trailer_mark) out << "%%Trailer\n";
  out << "%%Pages: 1\n%%EOF\n";
  return out.str();
}

}  // namespace kestrel
