// The pages of one PDF as PDFs of their own, the file read once.
#pragma once

#include <functional>
#include <string>

namespace kestrel::pdf {

// Calls `take(n, bytes)` for every page n (from 1) of the PDF at `path`,
// `bytes` a whole one-page PDF (written in memory: every failed write of
// it is the caller's to see). Throws Failure (pdf_pages.h) for a file libqpdf cannot
// read or had to repair.
void each_page(const std::string& path,
               const std::function<void(int, const std::string&)>& take);

// Page `n` (from 1) of the PDF at `path` as a whole PDF.
std::string one_page(const std::string& path, int n);

}  // namespace kestrel::pdf
