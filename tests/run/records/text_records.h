// Text records ("LABL" and "CHAR" at density 0 or 1) for the record tests:
// the program only reads them, so their writer lives with the tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "records/record_writer.h"

namespace kestrel {

// The body of a "LABL" or "CHAR" data record at density 0 or 1: `text`,
// padded with blanks to the length the reader reads (8 characters per value;
// 4 per value for "LABL" at density 0).
inline Bytes text_body(const RecordLabel& label, std::string_view text) {
  std::string kind = label.kind.substr(0, 4);
  kind.resize(4, ' ');
  const int64_t p = std::abs(int64_t{label.npack});
  if (p > 1) throw std::invalid_argument("text records are written at density 0 or 1");
  const bool labl = kind == "LABL";
  if (!labl && kind != "CHAR")
    throw std::invalid_argument("text records are of kind LABL or CHAR");
  const int64_t chars = value_count(label) * (labl && p == 0 ? 4 : 8);
  if (static_cast<int64_t>(text.size()) > chars)
    throw std::invalid_argument("text longer than the record holds");
  Bytes b(text.begin(), text.end());
  b.resize(static_cast<std::size_t>(chars), ' ');
  return b;
}

// One labelled text record: its label record and its data record.
inline void write_text_record(std::FILE* out, const RecordLabel& label,
                              std::string_view text) {
  write_frame(out, label_body(label));
  write_frame(out, text_body(label, text));
}

}  // namespace kestrel
