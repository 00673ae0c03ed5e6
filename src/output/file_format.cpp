// Recognising graphics output by its first bytes.
#include "output/file_format.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "output/metafile_records.h"

namespace kestrel {
namespace {

// The most bytes read from a file and examined. recognise_head cuts longer input to this too, so
// both entry points judge the same window.
constexpr std::size_t kSniff = 4096;
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

bool begins(std::string_view head, std::string_view prefix) {
  return head.substr(0, prefix.size()) == prefix;
}

// Everything up to the first CR or LF. With neither, npos makes it the whole head.
std::string_view first_line(std::string_view head) {
  return head.substr(0, head.find_first_of("\r\n"));
}

bool is_svg(std::string_view head) {
  std::size_t at = 0;
  // A byte-order mark and leading white space may come before the XML.
  if (begins(head, "\xEF\xBB\xBF")) at = 3;
  while (at < head.size() && (head[at] == ' ' || head[at] == '\n' ||
                              head[at] == '\r' || head[at] == '\t'))
    ++at;
  head.remove_prefix(at);
  // The text must open with "<?xml" or "<svg" and hold "<svg" somewhere in the head. An XML file
  // whose svg element starts beyond the first 4096 bytes is not SVG.
  return (begins(head, "<?xml") || begins(head, "<svg")) &&
         head.find("<svg") != std::string_view::npos;
}

// Bytes 4 and 5 form a big-endian word. Its top 4 bits are the class and the next 7 bits the
// element id. For example, 0x0020 gives class 0 and id 1.
bool is_metafile(std::string_view head) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
  if (head.size() < 6 || !metafile::begins_metafile({bytes, head.size()}))
    return false;
  // The first element is BEGIN METAFILE: class 0, element 1.
  const unsigned word = (unsigned{bytes[4]} << 8) | bytes[5];
  return (word >> 12) == 0 && ((word >> 5) & 0x7F) == 1;
}

// The first test that matches wins. "%PDF-" and "%!" cannot both match, and the looser SVG and
// metafile tests come last.
std::optional<OutputKind> kind_of(std::string_view head) {
  if (begins(head, "%PDF-")) return OutputKind::Pdf;
  if (begins(head, kPngSignature)) return OutputKind::Png;
  // For example, a first line "%!PS-Adobe-3.0 EPSF-3.0" gives Eps, and "%!PS-Adobe-3.0" gives
  // PostScript.
  if (begins(head, "%!"))
    return first_line(head).find("EPSF") != std::string_view::npos
               ? OutputKind::Eps
               : OutputKind::PostScript;
  if (is_svg(head)) return OutputKind::Svg;
  if (is_metafile(head)) return OutputKind::Metafile;
  return std::nullopt;
}

}  // namespace

FileFormat recognise(const std::string& path) {
  FileFormat f;
  // Only a regular file is read: opening a pipe would wait for a writer.
  struct stat st;
  // stat follows links. ENOENT means Missing, and any other failure, such as EACCES, means
  // Unreadable.
  if (::stat(path.c_str(), &st) != 0) {
    f.status = errno == ENOENT ? FileFormat::Status::Missing
                               : FileFormat::Status::Unreadable;
    return f;
  }
  if (!S_ISREG(st.st_mode)) {
    f.status = FileFormat::Status::Unreadable;
    return f;
  }
  // The file can vanish between stat and fopen, so errno is mapped again here.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    f.status = errno == ENOENT ? FileFormat::Status::Missing
                               : FileFormat::Status::Unreadable;
    return f;
  }
  char buf[kSniff];
  // A single fread of up to 4096 bytes. A short count at end of file is no error; only ferror
  // marks a failed read.
  const std::size_t n = std::fread(buf, 1, sizeof buf, in);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    f.status = FileFormat::Status::Unreadable;
    return f;
  }
  return recognise_head({buf, n});
}

FileFormat recognise_head(std::string_view head) {
  FileFormat f;
  // A zero-byte file is Empty before any kind is tested.
  if (head.empty()) {
    f.status = FileFormat::Status::Empty;
    return f;
  }
  if (const auto kind = kind_of(head.substr(0, kSniff))) {
    f.status = FileFormat::Status::Known;
    f.kind = *kind;
  } else {
    f.status = FileFormat::Status::Unknown;
  }
  return f;
}

std::string describe(OutputKind kind) {
  // Only the metafile has a text of its own; every other kind takes its name from info.
  return kind == OutputKind::Metafile ? "an NCAR metafile" : info(kind).name;
}

std::string describe(const FileFormat& f) {
  switch (f.status) {
    case FileFormat::Status::Missing: return "missing";
    case FileFormat::Status::Unreadable: return "unreadable";
    case FileFormat::Status::Empty: return "empty";
    case FileFormat::Status::Unknown: return "of no format KESTREL writes";
    // Known falls through to the kind's text. The other statuses return their own text.
    case FileFormat::Status::Known: break;
  }
  return describe(f.kind);
}

}  // namespace kestrel
