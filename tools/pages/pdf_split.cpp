// One-page PDFs through libqpdf, written in memory.
#include "pdf_split.h"

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

#include "output/pdf_pages.h"

namespace kestrel::pdf {
namespace {

void open(QPDF& pdf, const std::string& path) {
  pdf.setSuppressWarnings(true);
  try {
    pdf.processFile(path.c_str());
  } catch (const std::exception& e) {
    throw Failure{path, std::string("is not a readable PDF: ") + e.what()};
  }
  if (pdf.anyWarnings()) throw Failure{path, "is a damaged PDF (libqpdf had to repair it)"};
}

std::string single(QPDFPageObjectHelper& page, const std::string& path) {
  try {
    QPDF out;
    out.emptyPDF();
    QPDFPageDocumentHelper(out).addPage(page, false);
    QPDFWriter w(out);
    w.setOutputMemory();
    w.setDeterministicID(true);
    w.write();
    const auto buffer = w.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
  } catch (const std::exception& e) {
    throw Failure{path, std::string("a page cannot be copied: ") + e.what()};
  }
}

}  // namespace

void each_page(const std::string& path,
               const std::function<void(int, const std::string&)>& take) {
  QPDF pdf;
  open(pdf, path);
  auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
  for (std::size_t i = 0; i < pages.size(); ++i)
    take(static_cast<int>(i) + 1, single(pages[i], path));
}

std::string one_page(const std::string& path, int n) {
  QPDF pdf;
  open(pdf, path);
  auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
  if (n < 1 || n > static_cast<int>(pages.size()))
    throw Failure{path, "has no page " + std::to_string(n) + " (it has " +
                            std::to_string(pages.size()) + ")"};
  return single(pages[static_cast<std::size_t>(n) - 1], path);
}

}  // namespace kestrel::pdf
