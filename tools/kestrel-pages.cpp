// kestrel-pages: count, merge and take apart KESTREL's graphics output.
//
//   kestrel-pages count FILE
//   kestrel-pages merge OUT FILE...
//   kestrel-pages extract FILE N OUT
//   kestrel-pages split FILE PREFIX
//
// The merge is the program's own: PostScript pages renumbered and metafile
// records spliced as a run joins "gmeta" to "aaasput", PDF pages joined with
// libqpdf. Every file is checked before anything is written, and an output
// file appears whole or not at all. Exit status 0, 1 for a file that is
// missing, damaged or of the wrong format, 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "driver/command_line_help.h"
#include "output/atomic_file.h"
#include "output/file_format.h"
#include "output/metafile_records.h"
#include "output/pdf_pages.h"
#include "output/postscript_pages.h"
#include "output/putmeta.h"

namespace {

using namespace kestrel;

const char* const kUsage =
    "usage: kestrel-pages count FILE\n"
    "       kestrel-pages merge OUT FILE...\n"
    "       kestrel-pages extract FILE N OUT\n"
    "       kestrel-pages split FILE PREFIX\n"
    "       kestrel-pages --help | --version\n";

const std::string kHelp = std::string(kUsage) +
    "\n"
    "Counts, joins and takes apart KESTREL's graphics output (NCAR metafile,\n"
    "PostScript, EPS, PDF; PNG and SVG count one frame a file).\n"
    "\n"
    "  count FILE          the pages (metafile frames) in FILE\n"
    "  merge OUT FILE...   the FILEs, of one format, joined in the order given\n"
    "                      as runs join them: PostScript pages renumbered,\n"
    "                      metafile records spliced, PDF pages appended\n"
    "  extract FILE N OUT  page N (from 1) of FILE as a file of its own\n"
    "  split FILE PREFIX   every page as PREFIX.000001.ps (.ncgm, .eps, .pdf), ...\n"
    "\n"
    "Every input is checked first; OUT appears whole or not at all.\n"
    "Exit status: 0; 1 for a missing, damaged or mixed input; 2 for a wrong\n"
    "command line.\n"
    "Manual: man kestrel-pages\n";

struct Failure {
  int status;
  std::string message;
};

[[noreturn]] void fail(const std::string& file, const std::string& what) {
  throw Failure{1, "kestrel-pages: " + file + ": " + what};
}
[[noreturn]] void usage(const std::string& what) {
  throw Failure{2, "kestrel-pages: " + what + "\n" + kUsage};
}

// A checked input: its format and its pages.
struct Input {
  std::string path;
  OutputKind kind;
  int pages;
};

Input check(const std::string& path) {
  const FileFormat f = recognise(path);
  if (f.status != FileFormat::Status::Known)
    fail(path, f.status == FileFormat::Status::Missing
                   ? "no such file"
                   : "is " + describe(f));
  Input in{path, f.kind, 1};
  switch (f.kind) {
    case OutputKind::Metafile: {
      const metafile::Shape s = metafile::shape_of(path);
      if (!s.fault.empty()) fail(path, s.fault);
      in.pages = static_cast<int>(s.frames);
      break;
    }
    case OutputKind::PostScript:
    case OutputKind::Eps: {
      PostScriptPages ps(path);
      if (!ps.fault().empty()) fail(path, ps.fault());
      in.pages = ps.count();
      break;
    }
    case OutputKind::Pdf:
      try {
        in.pages = pdf::page_count(path);
      } catch (const pdf::Failure& e) {
        fail(e.file, e.what);
      }
      break;
    case OutputKind::Png:
    case OutputKind::Svg: break;  // one frame a file
  }
  return in;
}

int page_number(const std::string& text) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < 1 || n > 1000000000)
    usage("not a page number: " + text);
  return static_cast<int>(n);
}

void write_or_fail(const std::string& out,
                   const std::function<std::string(const std::string&)>& w) {
  if (const std::string failure = write_whole(out, w); !failure.empty())
    fail(out, failure);
}

// ---- merge ------------------------------------------------------------------

// The runs' own merge, file after file, into one open stream.
std::string merge_streams(const std::vector<Input>& inputs,
                          const std::string& temp) {
  std::FILE* acc = std::fopen(temp.c_str(), "w+b");
  if (acc == nullptr) return "cannot be created";
  int status = 0;
  for (const Input& in : inputs) {
    std::FILE* f = std::fopen(in.path.c_str(), "rb");
    if (f == nullptr) {
      status = 1;
      break;
    }
    status = in.kind == OutputKind::Metafile ? merge_metafile(f, acc)
                                             : merge_postscript(f, acc);
    std::fclose(f);
    if (status != 0) break;
  }
  const bool written = std::fflush(acc) == 0;
  const bool closed = std::fclose(acc) == 0;
  return status == 0 && written && closed ? std::string() : "merge failed";
}

void merge(const std::string& out, const std::vector<std::string>& files) {
  std::vector<Input> inputs;
  for (const std::string& f : files) inputs.push_back(check(f));
  for (const Input& in : inputs)
    if (in.kind != inputs.front().kind)
      fail(in.path, "holds " + describe(in.kind) + ", but '" +
                        inputs.front().path + "' holds " +
                        describe(inputs.front().kind) +
                        ": only files of one format are merged");
  const OutputKind kind = inputs.front().kind;
  if (kind == OutputKind::Png || kind == OutputKind::Svg ||
      kind == OutputKind::Eps)
    fail(inputs.front().path,
         "holds " + describe(kind) +
             ", which is kept one file per frame: there is nothing to merge");
  write_or_fail(out, [&](const std::string& temp) -> std::string {
    if (kind != OutputKind::Pdf) return merge_streams(inputs, temp);
    try {
      pdf::write_pages(files, temp);
    } catch (const pdf::Failure& e) {
      return e.file + " " + e.what;
    }
    return {};
  });
}

// ---- extract and split --------------------------------------------------------

// Frame `n` of a metafile: its opening record, the frame's records and its
// closing record.
std::string metafile_frame(const std::string& path, int n) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) fail(path, "cannot be opened");
  std::string first, frame, last, record(metafile::kRecord, '\0');
  int frame_number = 0;
  while (std::fread(record.data(), 1, record.size(), f) == record.size()) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
    const std::span<const unsigned char> r(bytes, record.size());
    if (first.empty()) {
      first = record;
      if (!metafile::begins_frame(r)) continue;
    }
    if (metafile::ends_metafile(r)) {
      last = record;
      break;
    }
    if (metafile::begins_frame(r)) ++frame_number;
    if (frame_number == n) frame += record;
  }
  std::fclose(f);
  return first + frame + last;
}

std::string page_of(const Input& in, int n, const std::string& temp) {
  switch (in.kind) {
    case OutputKind::Metafile: return write_text(temp, metafile_frame(in.path, n));
    case OutputKind::PostScript:
    case OutputKind::Eps:
      return write_text(temp, PostScriptPages(in.path).single_page(n));
    case OutputKind::Pdf:
      try {
        pdf::write_pages({in.path}, temp, n);
      } catch (const pdf::Failure& e) {
        return e.file + " " + e.what;
      }
      return {};
    case OutputKind::Png:
    case OutputKind::Svg: {
      std::error_code ec;
      std::filesystem::copy_file(
          in.path, temp, std::filesystem::copy_options::overwrite_existing, ec);
      return ec ? ec.message() : std::string();
    }
  }
  return "unknown format";
}

void extract(const Input& in, int n, const std::string& out) {
  if (n > in.pages)
    fail(in.path, "has no page " + std::to_string(n) + " (it has " +
                      std::to_string(in.pages) + ")");
  write_or_fail(out, [&](const std::string& temp) { return page_of(in, n, temp); });
}

const char* split_extension(OutputKind kind) {
  switch (kind) {
    case OutputKind::Metafile: return "ncgm";
    case OutputKind::PostScript: return "ps";
    default: return info(kind).extension;
  }
}

void split(const Input& in, const std::string& prefix) {
  for (int n = 1; n <= in.pages; ++n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", n);
    const std::string out =
        prefix + "." + digits + "." + split_extension(in.kind);
    extract(in, n, out);
    std::printf("%s\n", out.c_str());
  }
}

int run(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.empty()) usage("no command");
  const std::string& cmd = a[0];
  if (cmd == "count" && a.size() == 2) {
    std::printf("%d\n", check(a[1]).pages);
  } else if (cmd == "merge" && a.size() >= 3) {
    merge(a[1], {a.begin() + 2, a.end()});
  } else if (cmd == "extract" && a.size() == 4) {
    const int n = page_number(a[2]);
    extract(check(a[1]), n, a[3]);
  } else if (cmd == "split" && a.size() == 3) {
    split(check(a[1]), a[2]);
  } else {
    usage("wrong command line");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (answer_help_or_version(argc, argv, "kestrel-pages", kHelp)) return 0;
  try {
    return run(argc, argv);
  } catch (const Failure& f) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", f.message.c_str());
    return f.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestrel-pages: %s\n", e.what());
    return 1;
  }
}
