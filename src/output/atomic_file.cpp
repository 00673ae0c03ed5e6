// Whole-or-nothing writes by a temporary file and a rename.
#include "output/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/held_temporaries.h"
#include "output/file_descriptor.h"

namespace kestrel {
namespace {

constexpr const char* kPartial = ".partial-";
constexpr int kMostLinks = 40;  // as the kernel's own limit on a chain

std::string error_text(int err) { return std::strerror(err ? err : EIO); }

// Syncs the file at `path` (opened without following a link).
bool sync_file(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

// The temporary file gets the target's mode and owner, or a new file's.
bool give_mode(int fd, const struct stat* existing) {
  if (existing == nullptr) return ::fchmod(fd, output_file_mode()) == 0;
  // Not every process may give a file away; the mode still follows, less
  // the set-id bits that belong to the old owner.
  mode_t mode = existing->st_mode & 07777;
  if (::fchown(fd, existing->st_uid, existing->st_gid) != 0)
    mode &= static_cast<mode_t>(~(S_ISUID | S_ISGID));
  return ::fchmod(fd, mode) == 0;
}

}  // namespace

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string file_name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string linked_file(const std::string& name) {
  std::string path = name;
  for (int i = 0; i < kMostLinks; ++i) {
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return path;  // not a link (or not there): the file itself
    target[n] = '\0';
    const std::string dir = directory_of(path);
    path = target[0] == '/' || dir == "." ? std::string(target)
                                          : dir + "/" + target;
  }
  return path;  // a loop: opening it reports the fault
}

bool links_are_ours(const std::string& name) {
  std::string path = name;
  for (int i = 0; i < kMostLinks; ++i) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (st.st_uid != ::geteuid()) return false;
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return true;
    target[n] = '\0';
    const std::string dir = directory_of(path);
    path = target[0] == '/' || dir == "." ? std::string(target) : dir + "/" + target;
  }
  return true;  // a loop: opening it reports the fault
}

mode_t output_file_mode() {
  // The umask can only be read by setting it; the program has one thread.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

int create_temporary_beside(const std::string& target, mode_t mode,
                            std::string& path) {
  const std::string dir = directory_of(target);
  path = (dir == "." && target.find('/') == std::string::npos ? "" : dir + "/") +
         "." + file_name_of(target) + kPartial + "XXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fchmod(fd, mode) != 0) {
    const int e = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = e;
    return -1;
  }
  return fd;
}

bool take_free_name(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the exclusive rename: a hard link is exclusive.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

bool sync_directory_of(const std::string& path) {
  Fd fd(::open(directory_of(path).c_str(),
               O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  // Some file systems cannot sync a directory; their renames are then as
  // durable as they make them.
  return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

int remove_leftover_temporaries(
    const std::string& directory,
    const std::function<bool(const std::string& name)>& of_target) {
  DIR* d = ::opendir(directory.c_str());
  if (d == nullptr) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    const std::string target = partial_target_of(name);
    if (target.empty() || !of_target(target)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    if (::unlinkat(::dirfd(d), name.c_str(), 0) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

std::string write_text(const std::string& path, const std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return std::strerror(errno);
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  ok = std::fflush(f) == 0 && ok;
  const int err = errno;
  ok = std::fclose(f) == 0 && ok;
  return ok ? std::string() : error_text(err);
}

std::string write_whole(
    const std::string& target,
    const std::function<std::string(const std::string&)>& writer,
    bool no_replace) {
  const std::string real = linked_file(target);
  struct stat st {};
  const bool exists = ::stat(real.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode))
    return "is not a regular file: it is not replaced";
  std::string temp;
  {
    Fd fd(create_temporary_beside(real, output_file_mode(), temp));
    if (fd.get() < 0)
      return "no temporary file beside it: " + error_text(errno);
    if (!give_mode(fd.get(), exists && !no_replace ? &st : nullptr)) {
      const std::string failure = error_text(errno);
      ::unlink(temp.c_str());
      return failure;
    }
  }
  std::string failure = writer(temp);
  if (failure.empty() && !sync_file(temp)) failure = error_text(errno);
  if (failure.empty()) {
    const bool named = no_replace ? take_free_name(temp, real)
                                  : ::rename(temp.c_str(), real.c_str()) == 0;
    if (!named) failure = error_text(errno);
    // The file is whole under its name; the sync only hastens the rename
    // to the disk.
    else sync_directory_of(real);
  }
  if (!failure.empty()) ::unlink(temp.c_str());
  return failure;
}

}  // namespace kestrel
