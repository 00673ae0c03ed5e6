// Finding frame files in the working directory.
#include "output/frame_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "output/merge_files.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// The kinds accumulated_frames scans, in this order: all PNG frames by number, then SVG, then EPS.
constexpr OutputKind kFrameKinds[] = {OutputKind::Png, OutputKind::Svg,
                                      OutputKind::Eps};

// The numbered files "PREFIX.NNNNNN.EXT" of `kind`, by number.
std::map<int, std::string> numbered(std::string_view prefix, OutputKind kind) {
  std::map<int, std::string> found;
  // With an error_code, a directory that cannot be opened yields an empty map instead of throwing.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(".", ec)) {
    const std::string name = entry.path().filename().string();
    // emplace keeps the first name for a number. When two names share a number, the one the
    // directory lists first stays.
    if (auto n = frame_number(name, prefix, kind)) found.emplace(*n, name);
  }
  return found;
}

}  // namespace

std::vector<std::string> run_frames(OutputKind kind) {
  std::vector<std::string> frames;
  // The map's key order puts the numbered frames in frame order.
  for (auto& [n, name] : numbered("gmeta", kind)) frames.push_back(name);
  std::error_code ec;
  // The single unnumbered run file counts only when there are no numbered frames. A stat error
  // counts as no file.
  if (frames.empty() && fs::is_regular_file(run_file(kind), ec))
    frames.push_back(run_file(kind));
  return frames;
}

std::string clear_run_files(OutputKind kind) {
  // The temporary files of an earlier run's page cut that was killed: no
  // other run works in this directory now.
  remove_leftover_temporaries(".",
                              [](const std::string& name) { return name.starts_with("gmeta"); });
  std::vector<std::string> names{run_file(kind)};
  // Only kinds with one file per frame can have numbered run files left over.
  if (info(kind).one_file_per_frame)
    for (auto& [n, name] : numbered("gmeta", kind)) names.push_back(name);
  for (const std::string& name : names) {
    struct stat st {};
    // lstat examines a link itself, not what it names. A name that is not there is skipped.
    if (::lstat(name.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode))
      return "'" + name +
             "' is a symbolic link: the run's drawing is never "
             "written through a link (remove it)";
    if (S_ISREG(st.st_mode)) {
      // ENOENT here means the file vanished meanwhile, which is as good as removed.
      if (::unlink(name.c_str()) == 0 || errno == ENOENT) continue;
      return "'" + name + "', left by an earlier run, cannot be removed (" +
             std::strerror(errno) + "): the run would merge it as its own";
    }
    // Opened for writing without truncation or waiting, as a test only.
    const int fd = ::open(name.c_str(),
                          O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
    } else if (errno != ENOENT) {
      return "'" + name + "' cannot be written to (" + std::strerror(errno) +
             "): the run's drawing would not reach it";
    }
  }
  return {};
}

int last_accumulated_frame(OutputKind kind) {
  const auto found = numbered("aaasput", kind);
  // The highest key: with frames 1, 2 and 7, it returns 7, and merge_frames numbers new frames
  // from 8.
  return found.empty() ? 0 : found.rbegin()->first;
}

std::vector<FrameFile> accumulated_frames() {
  std::vector<FrameFile> all;
  for (OutputKind kind : kFrameKinds)
    for (auto& [n, name] : numbered("aaasput", kind))
      all.push_back({name, kind});
  return all;
}

}  // namespace kestrel
