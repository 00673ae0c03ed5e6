// What a file of graphics output holds, recognised by its first bytes: so
// that pages are never joined to a file of another format.
#pragma once

#include <string>
#include <string_view>

#include "output/output_kind.h"

namespace kestrel {

struct FileFormat {
  enum class Status { Missing, Unreadable, Empty, Unknown, Known };
  Status status = Status::Missing;
  OutputKind kind = OutputKind::Metafile;  // when Known
};

// Recognises the regular file at `path` (anything else is Unreadable): an NCAR metafile (a first record that
// begins a metafile), PostScript ("%!", EPS when its first line names
// "EPSF"), PDF ("%PDF-"), PNG (its signature) or SVG (an XML text whose
// first kilobytes open an "<svg" element).
FileFormat recognise(const std::string& path);
// The same for the first bytes of a file, `head` (up to 4096 of them).
FileFormat recognise_head(std::string_view head);

// "an NCAR metafile", "PDF", "empty", "of no format KESTREL writes", ...
std::string describe(const FileFormat& format);
// "an NCAR metafile", "PostScript", "PDF", "PNG", "SVG", "EPS".
std::string describe(OutputKind kind);

}  // namespace kestrel
