// Checking the formats of the run's output and of the accumulated output.
#include "output/accumulated_outputs.h"

#include "output/file_format.h"
#include "output/frame_files.h"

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

}  // namespace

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
