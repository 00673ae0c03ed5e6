// The end of a PDF as an incremental update reads it: the last
// cross-reference section and its trailer, and the objects that section
// places, without reading the rest of the file. Only a classic section
// ("xref" table) is read; anything else is left to libqpdf.
#pragma once

#define POINTERHOLDER_TRANSITION 4
#include <sys/types.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <optional>
#include <string>

namespace kestrel::pdf {

class PdfTail {
 public:
  // Reads the tail of the PDF open at `fd`, `size` bytes long. ok() is
  // false for a file whose end is not a classic section and its trailer.
  PdfTail(int fd, off_t size);

  bool ok() const { return ok_; }
  off_t section() const { return section_; }  // where "xref" stands
  // The trailer; its references are only numbers, never followed.
  QPDFObjectHandle trailer() const { return trailer_; }
  // Object `number` (generation 0) when the last section places it and it
  // is a plain object (a dictionary, not a stream), parsed.
  std::optional<QPDFObjectHandle> object(int number);

 private:
  bool read_section();
  int fd_;
  off_t size_;
  bool ok_ = false;
  off_t section_ = 0;
  std::map<int, off_t> offsets_;  // in use, generation 0
  QPDF context_;                  // holds the references parsed, never resolved
  QPDFObjectHandle trailer_;
};

// The object number of a reference; 0 for anything else.
int reference(QPDFObjectHandle h);

}  // namespace kestrel::pdf
