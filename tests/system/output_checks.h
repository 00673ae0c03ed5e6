// Checks of graphics output with NCAR's and Ghostscript's own programs, and
// the running of a piece of drawing in a process of its own (GKS can be
// opened only once per process).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kestrel::testing {

// The exit status of `body` run in a child process (3 when it throws, 128
// plus the signal when it is killed).
inline int in_child(const std::function<void()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    int status = 0;
    try {
      body();
    } catch (...) {
      status = 3;
    }
    std::fflush(nullptr);
    ::_exit(status);
  }
  int st = 0;
  if (pid < 0 || ::waitpid(pid, &st, 0) != pid) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Runs a shell command with its standard output and error in `out`;
// returns its exit status.
inline int run_command(const std::string& command, std::string& out) {
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() /
      ("kestrel-cmd-" + std::to_string(::getpid()) + ".log");
  const int rc = std::system(
      ("{ " + command + "; } >" + log.string() + " 2>&1").c_str());
  out = slurp(log);
  std::filesystem::remove(log);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The frames NCAR's med lists in a metafile ("frame: N, ..." lines), or -1
// when med fails.
inline int med_frames(const std::filesystem::path& metafile,
                      std::string* listing = nullptr) {
  std::string out;
  if (run_command("med -e 'r " + metafile.string() + "' -e '1,$p'", out) != 0)
    return -1;
  if (listing) *listing = out;
  static const std::regex kFrame(R"((^|\n)\s*frame:\s*\d+)");
  return static_cast<int>(std::distance(
      std::sregex_iterator(out.begin(), out.end(), kFrame),
      std::sregex_iterator()));
}

// Renders every page of a PostScript file with Ghostscript into PNG files
// "<stem>-N.png"; the number of pages written, or -1 when gs fails.
inline int gs_pages(const std::filesystem::path& postscript,
                    const std::string& stem) {
  std::string out;
  if (run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r60 "
                  "-sOutputFile=" + stem + "-%d.png " + postscript.string(),
                  out) != 0)
    return -1;
  int pages = 0;
  while (std::filesystem::exists(stem + "-" + std::to_string(pages + 1) +
                                 ".png") &&
         std::filesystem::file_size(stem + "-" + std::to_string(pages + 1) +
                                    ".png") > 0)
    ++pages;
  return pages;
}

// The lines of a text that begin with `prefix`, in order.
inline std::vector<std::string> lines_beginning(const std::string& text,
                                                const std::string& prefix) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, prefix.size(), prefix) == 0)
      lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The bounding box of what each page of a PostScript file draws, as
// Ghostscript's bbox device reports it ("0 0 0 0" for an empty page).
inline std::vector<std::string> gs_bounding_boxes(
    const std::filesystem::path& postscript) {
  std::string out;
  if (run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " +
                      postscript.string(),
                  out) != 0)
    return {};
  std::vector<std::string> boxes;
  for (const std::string& l : lines_beginning(out, "%%BoundingBox:"))
    boxes.push_back(l.substr(15));
  return boxes;
}

// The pages ctrans renders from a metafile, as the bounding boxes of what
// each draws when Ghostscript reads ctrans's PostScript; empty when ctrans
// fails. (ctrans marks no pages with "%%Page:", so Ghostscript counts.)
inline std::vector<std::string> ctrans_page_boxes(
    const std::filesystem::path& metafile) {
  const std::filesystem::path ps = metafile.string() + ".ctrans.ps";
  std::string out;
  if (run_command("ctrans -d ps.color " + metafile.string() + " >" +
                      ps.string(),
                  out) != 0)
    return {};
  return gs_bounding_boxes(ps);
}

// Whether every box is that of a page that draws something.
inline bool all_drawn(const std::vector<std::string>& boxes) {
  for (const std::string& b : boxes)
    if (b == "0 0 0 0") return false;
  return !boxes.empty();
}

}  // namespace kestrel::testing
