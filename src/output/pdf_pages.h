// The pages of PDF files, read and written with libqpdf.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QPDF;

namespace kestrel::io {
class Progress;
}

namespace kestrel::pdf {

// What went wrong, naming the file.
struct Failure {
  std::string file;
  std::string what;
};

// The PDF at `path` read by libqpdf, refused when it needs repair; throws
// Failure.
std::unique_ptr<QPDF> open_pdf(const std::string& path);

// The number of pages of the PDF at `path`; throws Failure.
int page_count(const std::string& path);

// Writes to `out` one PDF holding the pages of `inputs` in the order given;
// or, when `only_page` is above 0, page `only_page` of the single input.
// The file identifier is derived from the content, so the same pages give
// the same file. Throws Failure; `out` may then hold a partial file, which
// the caller removes. A `progress` given counts the inputs read, then
// shows the share of the file written.
void write_pages(const std::vector<std::string>& inputs, const std::string& out, int only_page = 0,
                 io::Progress* progress = nullptr);

}  // namespace kestrel::pdf
