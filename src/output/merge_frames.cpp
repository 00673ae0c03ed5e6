// Adding a run's frames (PNG, SVG, EPS) to the working directory's
// accumulated frame files "aaasput.000001.png" on: all of them or none.
//
// Every frame is first written whole to a temporary file beside its name
// and synced. Then a journal listing the new names takes its name
// ("aaasput.frames.journal"), the frames take theirs (only names that are
// free), and the journal's removal completes the merge. A merge that was
// cut short leaves either temporary files only, which the next merge
// removes, or the journal, by which the next merge removes the frames it
// lists. Runs in one directory merge one after the other (run/guards.h).
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "io/whole_file.h"  // write_all
#include "output/frame_files.h"
#include "output/merge_files.h"
#include "output/merge_new_kinds.h"
#include "output/merge_report.h"
#include "output/postscript_pages.h"

namespace kestrel {
namespace {

namespace report = merge_report;

constexpr const char* kJournal = "aaasput.frames.journal";
constexpr const char* kFrames = "aaasput.*";
constexpr const char* kFirstLine = "kestrel frames 1";

int fail(const std::string& file, const std::string& what) {
  std::fprintf(stderr, "Could not merge into '%s': %s\n", file.c_str(),
               what.c_str());
  return report::kFailed;
}

bool is_accumulated_frame(const std::string& name) {
  for (OutputKind k : {OutputKind::Png, OutputKind::Svg, OutputKind::Eps})
    if (frame_number(name, "aaasput", k)) return true;
  return false;
}

// FNV-1a over the journal's lines: tells a damaged journal.
std::string checksum(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, h);
  return hex;
}

std::string encode(const std::vector<std::string>& names) {
  std::string s = std::string(kFirstLine) + "\n";
  for (const std::string& n : names) s += n + "\n";
  return s + "end " + std::to_string(names.size()) + " " + checksum(s) + "\n";
}

bool decode(const std::string& text, std::vector<std::string>& names) {
  const std::size_t end = text.rfind("end ");
  if (end == std::string::npos || text.empty() || text.back() != '\n')
    return false;
  const std::string body = text.substr(0, end);
  std::istringstream lines(body);
  std::string line;
  if (!std::getline(lines, line) || line != kFirstLine) return false;
  while (std::getline(lines, line)) {
    if (!is_accumulated_frame(line)) return false;
    names.push_back(line);
  }
  return text.substr(end) == "end " + std::to_string(names.size()) + " " +
                                 checksum(body) + "\n";
}

// Writes `text` to a new temporary file beside `name`, synced; its path,
// or an empty text with `failure` set.
std::string write_temporary(const std::string& name, const std::string& text,
                            std::string& failure) {
  std::string temp;
  const int fd = create_temporary_beside(name, new_file_mode(), temp);
  if (fd < 0) {
    failure = std::string("no temporary file beside it: ") + std::strerror(errno);
    return {};
  }
  bool ok = write_all(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  const int e = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok) return temp;
  failure = std::strerror(e ? e : EIO);
  ::unlink(temp.c_str());
  return {};
}

// A regular file's whole content; false when it is not one or unreadable.
bool read_regular(const std::string& path, std::string& out, int flags = 0) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  out.clear();
  char buffer[65536];
  for (ssize_t r = 0; ok && (r = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    else out.append(buffer, static_cast<std::size_t>(r));
  }
  ::close(fd);
  return ok;
}

// A PNG that decodes to its last row; libpng stops at the first byte that
// is missing.
bool whole_png(const std::string& bytes) {
  struct Reader {
    const std::string* bytes;
    std::size_t at = 0;
  } reader{&bytes};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes->data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  const bool whole = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return whole;
}

// An SVG document ends with the end of its root element.
bool whole_svg(const std::string& bytes) {
  const std::size_t last = bytes.find_last_not_of(" \t\r\n");
  return last != std::string::npos && last + 1 >= 6 &&
         bytes.compare(last + 1 - 6, 6, "</svg>") == 0;
}

// The run's frames: each frame file, or for EPS each page of "gmeta.eps"
// as a document of its own. A frame the library left cut short (a full
// disk, a file-size limit) is refused: it would pass for a page.
bool frames_of_run(OutputKind kind, std::vector<std::string>& frames,
                   std::string& fault) {
  if (kind != OutputKind::Eps) {
    for (const std::string& f : run_frames(kind)) {
      frames.emplace_back();
      if (!read_regular(f, frames.back())) {
        fault = "'" + f + "' cannot be read";
        return false;
      }
      const bool whole =
          kind == OutputKind::Png ? whole_png(frames.back()) : whole_svg(frames.back());
      if (!whole) {
        fault = "'" + f + "' is cut short (a full disk or a file-size limit?)";
        return false;
      }
    }
    return true;
  }
  const std::string run = run_file(kind);
  struct stat st {};
  if (::stat(run.c_str(), &st) != 0) return true;
  if (!S_ISREG(st.st_mode)) {
    fault = "'" + run + "' is not a regular file";
    return false;
  }
  PostScriptPages pages(run);
  if (!pages.fault().empty()) {
    fault = "'" + run + "' " + pages.fault();
    return false;
  }
  for (int p = 1; p <= pages.count(); ++p)
    frames.push_back(pages.single_page(p));
  return true;
}

void remove_names(const std::vector<std::string>& names) {
  for (const std::string& n : names) ::unlink(n.c_str());
}

// The frames of a merge that was cut short after its journal took its
// name are removed, and so are the temporary files of any merge cut short.
int recover_frames() {
  remove_leftover_temporaries(".", [](const std::string& n) {
    return n == kJournal || is_accumulated_frame(n);
  });
  struct stat at {};
  if (::lstat(kJournal, &at) != 0) {
    if (errno == ENOENT) return 0;
    return report::cannot_read(kJournal);
  }
  if (!S_ISREG(at.st_mode)) return report::not_regular(kJournal);
  if (at.st_uid != ::geteuid()) return report::journal_not_ours(kFrames, kJournal);
  std::string text;
  std::vector<std::string> names;
  if (!read_regular(kJournal, text, O_NOFOLLOW))
    return report::cannot_read(kJournal);
  if (!decode(text, names)) return report::journal_damaged(kFrames, kJournal);
  for (const std::string& n : names) {
    struct stat st {};
    if (::lstat(n.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(n.c_str()) != 0 && errno != ENOENT)
      return report::cannot_restore(kFrames, kJournal);
  }
  if (::unlink(kJournal) != 0) return report::cannot_restore(kFrames, kJournal);
  sync_directory_of(kJournal);
  return 0;
}

// Gives the written frames their names under the journal.
int name_frames(const std::vector<std::pair<std::string, std::string>>& made) {
  std::vector<std::string> names;
  for (const auto& [temp, name] : made) names.push_back(name);
  std::string failure;
  const std::string journal = write_temporary(kJournal, encode(names), failure);
  if (journal.empty() || !take_free_name(journal, kJournal) ||
      !sync_directory_of(kJournal)) {
    if (!journal.empty()) ::unlink(journal.c_str());
    return report::cannot_write(kJournal);
  }
  std::vector<std::string> named;
  for (const auto& [temp, name] : made) {
    if (!take_free_name(temp, name)) {
      const std::string why = std::strerror(errno);
      remove_names(named);
      ::unlink(kJournal);
      return fail(name, why);
    }
    named.push_back(name);
  }
  sync_directory_of(kJournal);
  if (::unlink(kJournal) != 0) {
    remove_names(named);
    return report::cannot_write(kJournal);
  }
  sync_directory_of(kJournal);
  return 0;
}

}  // namespace

int merge_frames(OutputKind kind) {
  const std::string first = frame_file("aaasput", kind, 1);
  if (int s = recover_frames(); s != 0) return s;
  std::string fault;
  std::vector<std::string> frames;
  if (!frames_of_run(kind, frames, fault)) return fail(first, fault);
  if (frames.empty())
    return fail(first, "the run left no '" + run_file(kind) + "' frames");
  int number = last_accumulated_frame(kind);
  std::vector<std::pair<std::string, std::string>> made;  // temporary, name
  for (const std::string& frame : frames) {
    const std::string name = frame_file("aaasput", kind, ++number);
    std::string failure;
    const std::string temp = write_temporary(name, frame, failure);
    if (temp.empty()) {
      for (const auto& m : made) ::unlink(m.first.c_str());
      return fail(name, failure);
    }
    made.emplace_back(temp, name);
  }
  const int status = name_frames(made);
  if (status != 0)
    for (const auto& m : made) ::unlink(m.first.c_str());  // the unnamed ones
  return status;
}

}  // namespace kestrel
