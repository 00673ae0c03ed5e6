// Whole-or-nothing writes by a temporary file and a rename.
#include "output/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kestrel {
namespace {

std::string temporary_beside(const std::string& target) {
  const std::filesystem::path t(target);
  const std::filesystem::path dir = t.has_parent_path() ? t.parent_path() : ".";
  std::string pattern =
      (dir / ("." + t.filename().string() + ".partial-XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

}  // namespace

std::string write_text(const std::string& path, const std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return std::strerror(errno);
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  ok = std::fflush(f) == 0 && ok;
  const int err = errno;
  ok = std::fclose(f) == 0 && ok;
  return ok ? std::string() : std::strerror(err ? err : EIO);
}

std::string write_whole(
    const std::string& target,
    const std::function<std::string(const std::string&)>& writer,
    bool no_replace) {
  const std::string temp = temporary_beside(target);
  if (temp.empty())
    return std::string("no temporary file beside it: ") + std::strerror(errno);
  std::string failure = writer(temp);
  if (failure.empty()) {
    // link() refuses an existing name, where rename() would replace it.
    const int rc = no_replace ? ::link(temp.c_str(), target.c_str())
                              : std::rename(temp.c_str(), target.c_str());
    if (rc != 0) failure = std::strerror(errno);
  }
  if (!failure.empty() || no_replace) std::remove(temp.c_str());
  return failure;
}

}  // namespace kestrel
