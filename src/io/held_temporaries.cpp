// Temporary files told from their writer's lock.
#include "io/held_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestrel {
namespace {

constexpr const char kPartial[] = ".partial-";
constexpr std::size_t kPartialSize = sizeof kPartial - 1;
constexpr std::size_t kSuffixSize = 6;  // the XXXXXX of mkstemp

// Opens `name` in `dir` only as a regular file of this user, never through
// a link nor blocking on a pipe put in its place.
int open_own_file(int dir, const char* name) {
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::openat(dir, name, O_RDONLY | flags);
  if (fd < 0 && errno == EACCES) fd = ::openat(dir, name, O_WRONLY | flags);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes `name` if no process holds it; the lock is kept over the removal
// so that a writer that made the file a moment ago sees it gone.
bool remove_if_abandoned(int dir, const char* name) {
  const int fd = open_own_file(dir, name);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held {
  }, named{};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
      ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(held, named))
    removed = ::unlinkat(dir, name, 0) == 0;
  ::close(fd);
  return removed;
}

}  // namespace

std::string partial_target_of(const std::string& name) {
  const std::size_t at = name.rfind(kPartial);
  if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 1 ||
      name.size() != at + kPartialSize + kSuffixSize)
    return {};
  return name.substr(1, at - 1);
}

bool hold_temporary(int fd) {
  int locked;
  do locked = ::flock(fd, LOCK_EX);
  while (locked != 0 && errno == EINTR);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  // Locked or not (no flock here), the file counts only while it has a name.
  return st.st_nlink > 0;
}

int remove_abandoned_temporaries(const std::string& directory,
                                 const std::function<bool(const std::string& name)>& of_target) {
  DIR* d = ::opendir(directory.c_str());
  if (d == nullptr) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string target = partial_target_of(e->d_name);
    if (!target.empty() && of_target(target) && remove_if_abandoned(::dirfd(d), e->d_name))
      ++removed;
  }
  ::closedir(d);
  return removed;
}

}  // namespace kestrel
