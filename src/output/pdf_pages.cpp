// PDF pages through libqpdf.
#include "output/pdf_pages.h"

// The qpdf headers ask which of their pointer types a program expects.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "io/progress.h"

namespace kestrel::pdf {

std::unique_ptr<QPDF> open_pdf(const std::string& path) {
  auto pdf = std::make_unique<QPDF>();
  // Warnings of a repaired file would go to standard error; a file that
  // needs repair is refused by the exception instead.
  pdf->setSuppressWarnings(true);
  try {
    pdf->processFile(path.c_str());
  } catch (const std::exception& e) {
    throw Failure{path, std::string("is not a readable PDF: ") + e.what()};
  }
  if (pdf->anyWarnings())
    throw Failure{path, "is a damaged PDF (libqpdf had to repair it)"};
  return pdf;
}

namespace {

// libqpdf's stdio writer does not check that its last buffer reached the
// file (a full disk goes unnoticed): the stream is ours, flushed, checked
// and synced here, and a short file is never taken for a whole one.
void write_checked(QPDF& result, const std::string& out, io::Progress* progress) {
  std::FILE* f = std::fopen(out.c_str(), "wb");
  if (f == nullptr)
    throw Failure{out, std::string("cannot be written: ") + std::strerror(errno)};
  std::string failure;
  try {
    QPDFWriter w(result, out.c_str(), f, false);
    w.setDeterministicID(true);
    if (progress != nullptr) {
      progress->next_stage("writing", 100, "%");
      w.registerProgressReporter(std::make_shared<QPDFWriter::FunctionProgressReporter>(
          [progress](int percent) { progress->advance(static_cast<std::size_t>(percent)); }));
    }
    w.write();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty() && (std::fflush(f) != 0 || std::ferror(f) ||
                          ::fsync(::fileno(f)) != 0))
    failure = std::strerror(errno ? errno : EIO);
  if (std::fclose(f) != 0 && failure.empty())
    failure = std::strerror(errno ? errno : EIO);
  if (!failure.empty()) throw Failure{out, "cannot be written: " + failure};
}

}  // namespace

int page_count(const std::string& path) {
  auto pdf = open_pdf(path);
  return static_cast<int>(QPDFPageDocumentHelper(*pdf).getAllPages().size());
}

void write_pages(const std::vector<std::string>& inputs, const std::string& out, int only_page,
                 io::Progress* progress) {
  std::vector<std::unique_ptr<QPDF>> sources;  // read while writing
  QPDF result;
  result.emptyPDF();
  QPDFPageDocumentHelper pages(result);
  for (const std::string& path : inputs) {
    sources.push_back(open_pdf(path));
    auto all = QPDFPageDocumentHelper(*sources.back()).getAllPages();
    if (only_page > static_cast<int>(all.size()))
      throw Failure{path, "has no page " + std::to_string(only_page) +
                              " (it has " + std::to_string(all.size()) + ")"};
    for (std::size_t i = 0; i < all.size(); ++i)
      if (only_page <= 0 || static_cast<int>(i) + 1 == only_page)
        pages.addPage(all[i], false);
    if (progress != nullptr) progress->advance(sources.size());
  }
  write_checked(result, out, progress);
}

}  // namespace kestrel::pdf
