// Checking the formats of the run's output and of the accumulated output.
#include "output/accumulated_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <span>

#include "output/file_format.h"
#include "output/frame_files.h"
#include "output/metafile_records.h"

namespace kestrel {
namespace {

bool one_file(OutputKind kind) { return !info(kind).one_file_per_frame; }

// The message for an accumulated file `name` found to be `found`.
std::string refused(const std::string& name, const std::string& found,
                    OutputKind kind) {
  return "'" + name + "' holds " + found + ", this run wrote " +
         describe(kind) + ": the run's pages are not merged";
}

// "aaasput" holds the metafile or PostScript; "aaasput.pdf" the PDF. Only
// a recognised format is refused: content of no known format is left to
// the merge of the run's kind, as it always was.
std::string check_single(const std::string& name, OutputKind kind) {
  const FileFormat f = recognise(name);
  if (f.status != FileFormat::Status::Known) return {};
  if (f.kind == kind && accumulated_file(kind) == name) return {};
  return refused(name, describe(f), kind);
}

// The run's own file must hold what the merge joins: "PS " draws
// PostScript but merges as a metafile, which would corrupt "aaasput".
std::string check_run_file(OutputKind kind) {
  if (!one_file(kind)) return {};
  const std::string name = run_file(kind);
  const FileFormat f = recognise(name);
  if (f.status != FileFormat::Status::Known || f.kind == kind) return {};
  return "'" + name + "' holds " + describe(f) + ", but NCAROUTPUT asks for " +
         describe(kind) + ": the run's pages are not merged";
}

constexpr off_t kEnds = 4096;

std::string bytes_at(int fd, off_t at, off_t n) {
  std::string s(static_cast<std::size_t>(n), '\0');
  const ssize_t got = ::pread(fd, s.data(), s.size(), at);
  s.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return s;
}

// What is wrong with a file of the run's format, judged by its ends.
std::string damage(int fd, off_t size, OutputKind kind) {
  if (kind == OutputKind::Metafile) {
    const auto record = static_cast<off_t>(metafile::kRecord);
    if (size % record != 0)
      return "an NCAR metafile cut short (its " + std::to_string(size) +
             " bytes are no whole number of 1440-byte records)";
    const std::string last = bytes_at(fd, size - record, record);
    const auto* bytes = reinterpret_cast<const unsigned char*>(last.data());
    if (!metafile::ends_metafile(std::span(bytes, last.size())))
      return "an NCAR metafile cut short (its last record does not end it)";
    return {};
  }
  const off_t from = size > kEnds ? size - kEnds : 0;
  const std::string tail = "\n" + bytes_at(fd, from, size - from);
  if (tail.find("\n%%EOF") == std::string::npos)
    return "PostScript cut short (no \"%%EOF\" line at its end)";
  return {};
}

}  // namespace

std::string accumulated_fault(int fd, OutputKind kind) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size == 0) return {};
  const FileFormat f = recognise_head(bytes_at(fd, 0, kEnds));
  std::string what;
  if (f.status == FileFormat::Status::Unknown) what = describe(f);
  else if (f.status == FileFormat::Status::Known && f.kind == kind)
    what = damage(fd, st.st_size, kind);
  if (what.empty()) return {};
  return "'aaasput' is " + what + ", this run wrote " + describe(kind) +
         ": the run's pages are not merged. Move 'aaasput' aside (or put back "
         "a whole copy of it) and run again; kestrel-pages count tells what "
         "a file holds";
}

std::string foreign_output(OutputKind kind) {
  if (std::string why = check_run_file(kind); !why.empty()) return why;
  for (const char* name : {"aaasput", "aaasput.pdf"})
    if (std::string why = check_single(name, kind); !why.empty()) return why;
  for (const FrameFile& frame : accumulated_frames())
    if (frame.kind != kind)
      return refused(frame.name, describe(recognise(frame.name)), kind);
  return {};
}

}  // namespace kestrel
