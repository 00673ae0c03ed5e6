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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "io/progress.h"
#include "io/standard_streams.h"
#include "io/whole_file.h"
#include "output/file_format.h"
#include "output/file_lock.h"
#include "output/metafile_records.h"
#include "output/metafile_splice.h"
#include "output/pdf_pages.h"
#include "output/postscript_pages.h"
#include "output/postscript_splice.h"
#include "output/putmeta.h"
#include "pages/pdf_split.h"
#include "run/help_and_version.h"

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
  // Read more than once: a pipe would hang or lose its pages, a device
  // (/dev/zero) never end.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) fail(path, "is not a regular file");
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

// ---- the output ---------------------------------------------------------------

// How long a merge waits for another one writing the same file.
constexpr std::chrono::milliseconds kLockWait{120'000};

bool same_file(const struct stat& a, const std::string& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file `st` describes is one of `inputs`.
bool read_by(const struct stat& st, const std::vector<std::string>& inputs) {
  return std::any_of(inputs.begin(), inputs.end(),
                     [&](const std::string& in) { return same_file(st, in); });
}

// An output that is also an input ("merge acc acc new") is locked from
// before its pages are read until the new file has its name: another such
// merge reads it only after that, and loses none of its pages. The lock is
// the one the program takes on its accumulated file, on the file itself;
// since the file is replaced, the lock counts only once it is held on the
// file the name still leads to. Whether the output is an input is decided
// under the lock: decided before it, a merge that renames a new file over
// the output meanwhile would make it look like no input, and the merge
// would go on unlocked and lose that merge's pages.
class OutputLock {
 public:
  OutputLock(const std::string& file, const std::vector<std::string>& inputs) {
    if (file.empty()) return;
    for (;;) {
      fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
      if (fd_ < 0) {
        const int error = errno;
        // No file yet, or one this merge does not read: nothing to hold.
        struct stat st {};
        if (error == ENOENT || ::stat(file.c_str(), &st) != 0 || !read_by(st, inputs)) return;
        fail(file, std::string("cannot be locked: ") + std::strerror(error));
      }
      switch (lock_within(fd_, kLockWait)) {
        case LockOutcome::Busy:
          fail(file, "is being written by another merge (waited " +
                         std::to_string(kLockWait.count() / 1000) + " s)");
        case LockOutcome::Unsupported: return;  // no locks on this file system
        case LockOutcome::Taken: break;
      }
      struct stat held {};
      if (::fstat(fd_, &held) == 0 && same_file(held, file)) {
        if (!read_by(held, inputs)) {
          ::close(fd_);  // not read by this merge: nothing to hold
          fd_ = -1;
        }
        return;
      }
      ::close(fd_);  // replaced while we waited: lock the new one
    }
  }
  ~OutputLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;

 private:
  int fd_ = -1;
};

// OUT opened for writing; refused before any input is read.
void refuse_unwritable(const WholeFile& out, const std::string& name) {
  if (!out.failure().empty()) fail(name, "cannot be written: " + out.failure());
}

// The file written holds the pages it should before it takes OUT's name: a
// writer that lost bytes without saying so (a full disk under libqpdf) is
// caught here.
void commit_checked(WholeFile& out, const std::string& name, int pages) {
  int written = -1;
  try {
    written = check(out.temp()).pages;
  } catch (const Failure& f) {
    fail(name, "was written damaged (" + f.message + "); left as it was");
  }
  if (written != pages)
    fail(name, "was written with " + std::to_string(written) + " pages of " +
                   std::to_string(pages) + "; left as it was");
  if (const std::string failure = out.commit(); !failure.empty())
    fail(name, "cannot be written: " + failure);
}

// ---- merge ------------------------------------------------------------------

// The runs' own merge, file after file, into one open stream.
std::string merge_streams(const std::vector<Input>& inputs, const std::string& temp,
                          const std::string& name, io::Progress& progress) {
  std::FILE* acc = std::fopen(temp.c_str(), "w+b");
  if (acc == nullptr) return "cannot be created";
  const std::unique_ptr<Splice> splice =
      inputs.front().kind == OutputKind::Metafile ? metafile_splice()
                                                  : postscript_splice();
  int status = 0;
  for (const Input& in : inputs) {
    std::FILE* f = std::fopen(in.path.c_str(), "rb");
    if (f == nullptr) {
      status = 1;
      break;
    }
    splice->name_files(in.path, name);
    status = splice_streams(*splice, f, acc);
    std::fclose(f);
    if (status != 0) break;
    progress.advance(static_cast<std::size_t>(&in - inputs.data()) + 1);
  }
  const bool written = std::fflush(acc) == 0;
  const bool closed = std::fclose(acc) == 0;
  return status == 0 && written && closed ? std::string() : "merge failed";
}

void merge(const std::string& name, const std::vector<std::string>& files) {
  WholeFile out(name);
  refuse_unwritable(out, name);
  const OutputLock lock(out.file(), files);
  std::vector<Input> inputs;
  int pages = 0;
  io::Progress progress("checking", files.size(), "files");
  for (const std::string& f : files) {
    inputs.push_back(check(f));
    pages += inputs.back().pages;
    progress.advance(inputs.size());
  }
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
  std::string failure;
  progress.next_stage("merging", files.size());
  if (kind != OutputKind::Pdf) {
    failure = merge_streams(inputs, out.temp(), name, progress);
  } else {
    try {
      pdf::write_pages(files, out.temp(), 0, &progress);
    } catch (const pdf::Failure& e) {
      failure = e.file + " " + e.what;
    }
  }
  if (!failure.empty()) fail(name, failure);
  commit_checked(out, name, pages);
}

// ---- extract and split --------------------------------------------------------

// Every frame of a whole metafile (checked by `check`) as a metafile of its
// own, in one pass: the opening record, the frame's records, the closing
// record (the last of the file).
void metafile_frames(const std::string& path,
                     const std::function<void(int, const std::string&)>& take) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) fail(path, "cannot be opened");
  std::string first, frame, last(metafile::kRecord, '\0'), record(metafile::kRecord, '\0');
  const bool have_last =
      std::fseek(f, -static_cast<long>(metafile::kRecord), SEEK_END) == 0 &&
      std::fread(last.data(), 1, last.size(), f) == last.size();
  std::rewind(f);
  int number = 0;
  while (have_last && std::fread(record.data(), 1, record.size(), f) == record.size()) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
    const std::span<const unsigned char> r(bytes, record.size());
    if (first.empty()) {
      first = record;
      if (!metafile::begins_frame(r)) continue;
    }
    if (metafile::ends_metafile(r)) break;
    if (metafile::begins_frame(r)) {
      if (number > 0) take(number, first + frame + last);
      ++number;
      frame.clear();
    }
    if (number > 0) frame += record;
  }
  const bool read = have_last && !std::ferror(f);
  std::fclose(f);
  if (!read) fail(path, "cannot be read");
  if (number > 0) take(number, first + frame + last);
}

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) fail(path, "cannot be read");
  return bytes;
}

// Page `n` of a checked input, as the bytes of a file of its own.
std::string page_of(const Input& in, int n) {
  switch (in.kind) {
    case OutputKind::Metafile: {
      std::string page;
      metafile_frames(in.path, [&](int k, const std::string& bytes) {
        if (k == n) page = bytes;
      });
      return page;
    }
    case OutputKind::PostScript:
    case OutputKind::Eps: return PostScriptPages(in.path).single_page(n);
    case OutputKind::Pdf:
      try {
        return pdf::one_page(in.path, n);
      } catch (const pdf::Failure& e) {
        fail(e.file, e.what);
      }
    case OutputKind::Png:
    case OutputKind::Svg: return read_whole(in.path);
  }
  return {};
}

void extract(const std::string& file, int n, const std::string& name) {
  WholeFile out(name);
  refuse_unwritable(out, name);
  const OutputLock lock(out.file(), {file});
  const Input in = check(file);
  if (n > in.pages)
    fail(in.path, "has no page " + std::to_string(n) + " (it has " +
                      std::to_string(in.pages) + ")");
  if (const std::string failure = out.put(page_of(in, n));
      !failure.empty())
    fail(name, "cannot be written: " + failure);
  commit_checked(out, name, 1);
}

const char* split_extension(OutputKind kind) {
  switch (kind) {
    case OutputKind::Metafile: return "ncgm";
    case OutputKind::PostScript: return "ps";
    default: return info(kind).extension;
  }
}

// Every page as a file of its own, the input read once: linear in its size.
void split(const Input& in, const std::string& prefix) {
  const auto take = [&](int n, const std::string& bytes) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", n);
    const std::string name = prefix + "." + digits + "." + split_extension(in.kind);
    if (const std::string failure = write_text_whole(name, bytes, false); !failure.empty())
      fail(name, "cannot be written: " + failure);
    std::printf("%s\n", name.c_str());
  };
  switch (in.kind) {
    case OutputKind::Metafile: metafile_frames(in.path, take); break;
    case OutputKind::PostScript:
    case OutputKind::Eps: {
      const PostScriptPages pages(in.path);
      for (int n = 1; n <= pages.count(); ++n) take(n, pages.single_page(n));
      break;
    }
    case OutputKind::Pdf:
      try {
        pdf::each_page(in.path, take);
      } catch (const pdf::Failure& e) {
        fail(e.file, e.what);
      }
      break;
    case OutputKind::Png:
    case OutputKind::Svg: take(1, read_whole(in.path)); break;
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
    extract(a[1], page_number(a[2]), a[3]);
  } else if (cmd == "split" && a.size() == 3) {
    split(check(a[1]), a[2]);
  } else {
    usage("wrong command line");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fail_writes_instead_of_signals();
  if (answer_help_or_version(argc, argv, "kestrel-pages", kHelp))
    return standard_output_status("kestrel-pages", 0, 1);
  int status = 0;
  try {
    status = run(argc, argv);
  } catch (const Failure& f) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", f.message.c_str());
    status = f.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestrel-pages: %s\n", e.what());
    status = 1;
  }
  // A count or a list of pages that did not arrive is a failure.
  return standard_output_status("kestrel-pages", status, 1);
}
