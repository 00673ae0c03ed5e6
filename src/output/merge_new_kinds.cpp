// Appending PDF pages and frame files to the accumulated output.
#include "output/merge_new_kinds.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "output/atomic_file.h"
#include "output/frame_files.h"
#include "output/pdf_pages.h"
#include "output/postscript_pages.h"

namespace kestrel {
namespace {

constexpr int kFailed = 255;

int fail(const std::string& file, const std::string& what) {
  std::fprintf(stderr, "Could not merge into '%s': %s\n", file.c_str(),
               what.c_str());
  return kFailed;
}

int merge_pdf() {
  const std::string acc = accumulated_file(OutputKind::Pdf);
  const std::string run = run_file(OutputKind::Pdf);
  std::vector<std::string> inputs;
  std::error_code ec;
  if (std::filesystem::exists(acc, ec) && std::filesystem::file_size(acc, ec) > 0)
    inputs.push_back(acc);
  if (!std::filesystem::exists(run, ec))
    return fail(acc, "'" + run + "' is missing");
  inputs.push_back(run);
  std::string failure = write_whole(acc, [&](const std::string& temp) {
    try {
      pdf::write_pages(inputs, temp);
    } catch (const pdf::Failure& f) {
      return "'" + (f.file == temp ? acc : f.file) + "' " + f.what;
    }
    return std::string();
  });
  return failure.empty() ? 0 : fail(acc, failure);
}

// The run's frames as contents to copy: each frame file, or for EPS each
// page of "gmeta.eps" as a document of its own.
struct Frame {
  std::string source;  // a file to copy, or empty
  std::string text;    // otherwise the content
};

std::vector<Frame> frames_of_run(OutputKind kind, std::string& fault) {
  std::vector<Frame> frames;
  if (kind != OutputKind::Eps) {
    for (std::string& f : run_frames(kind)) frames.push_back({f, {}});
    return frames;
  }
  const std::string run = run_file(kind);
  if (!std::filesystem::exists(run)) return frames;
  PostScriptPages pages(run);
  if (!pages.fault().empty()) {
    fault = "'" + run + "' " + pages.fault();
    return frames;
  }
  for (int p = 1; p <= pages.count(); ++p)
    frames.push_back({{}, pages.single_page(p)});
  return frames;
}

std::string copy_frame(const Frame& frame, const std::string& to) {
  if (!frame.source.empty()) {
    std::error_code ec;
    std::filesystem::copy_file(frame.source, to,
                               std::filesystem::copy_options::overwrite_existing,
                               ec);
    return ec ? "'" + frame.source + "' not copied: " + ec.message()
              : std::string();
  }
  return write_text(to, frame.text);
}

// Every new frame file or none: the ones made before a failure go again.
int merge_frames(OutputKind kind) {
  std::string fault;
  const std::vector<Frame> frames = frames_of_run(kind, fault);
  const std::string first = frame_file("aaasput", kind, 1);
  if (!fault.empty()) return fail(first, fault);
  if (frames.empty())
    return fail(first, "the run left no '" + run_file(kind) + "' frames");
  int number = last_accumulated_frame(kind);
  std::vector<std::string> made;
  for (const Frame& frame : frames) {
    const std::string name = frame_file("aaasput", kind, ++number);
    std::string failure = write_whole(
        name, [&](const std::string& temp) { return copy_frame(frame, temp); },
        /*no_replace=*/true);
    if (!failure.empty()) {
      for (const std::string& m : made) std::remove(m.c_str());
      return fail(name, failure);
    }
    made.push_back(name);
  }
  return 0;
}

}  // namespace

int merge_new_kind(OutputKind kind) {
  return kind == OutputKind::Pdf ? merge_pdf() : merge_frames(kind);
}

}  // namespace kestrel
