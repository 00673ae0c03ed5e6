// The file operations of the merge.
#include "output/merge_files.h"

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

// An errno of 0 would read as success, so EIO's text stands in for it.
std::string error_text(int err) { return std::strerror(err ? err : EIO); }

}  // namespace

std::string linked_file(const std::string& name) {
  std::string path = name;
  // Each pass resolves one link of the chain. After 40 passes, the path reached is returned as it
  // stands.
  for (int i = 0; i < kMostLinks; ++i) {
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    // readlink fails on a non-link or a missing name. That path is then the file itself, even if
    // it does not exist yet.
    if (n <= 0) return path;  // not a link (or not there): the file itself
    target[n] = '\0';
    const std::string dir = directory_of(path);
    // A relative target is taken from the link's directory: a link "out/a" to "b" leads to
    // "out/b". Under ".", the target is kept as written.
    path = target[0] == '/' || dir == "." ? std::string(target) : dir + "/" + target;
  }
  return path;  // a loop: opening it reports the fault
}

bool links_are_ours(const std::string& name) {
  std::string path = name;
  for (int i = 0; i < kMostLinks; ++i) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    // A single link owned by another effective user refuses the whole chain.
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

int create_temporary_beside(const std::string& target, mode_t mode, std::string& path) {
  const std::string dir = directory_of(target);
  // A target with no slash whose directory is "." gets a bare name: "gmeta" gives
  // ".gmeta.partial-XXXXXX".
  path = (dir == "." && target.find('/') == std::string::npos ? "" : dir + "/") + "." +
         file_name_of(target) + kPartial + "XXXXXX";
  // mkostemp replaces the X's in `path` and creates the file exclusively. Its fixed mode is then
  // replaced by fchmod with `mode` exactly.
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fchmod(fd, mode) != 0) {
    // errno is saved so the close and unlink do not overwrite the reason returned.
    const int e = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = e;
    return -1;
  }
  return fd;
}

bool take_free_name(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only EINVAL or ENOSYS, the flag being unsupported, lead to the fallback. EEXIST and other
  // errors return false.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the exclusive rename: a hard link is exclusive.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

bool sync_directory_of(const std::string& path) {
  // Fd closes the directory on every return.
  Fd fd(::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  // Some file systems cannot sync a directory; their renames are then as
  // durable as they make them.
  return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

int remove_leftover_temporaries(const std::string& directory,
                                const std::function<bool(const std::string& name)>& of_target) {
  DIR* d = ::opendir(directory.c_str());
  if (d == nullptr) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    const std::string target = partial_target_of(name);
    // Names whose target comes back empty are not temporary files and are skipped, as are those
    // `of_target` rejects.
    if (target.empty() || !of_target(target)) continue;
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW makes a link with such a name fail the regular-file test. Files of other
    // users are left alone.
    if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    // Removals that fail are not counted.
    if (::unlinkat(::dirfd(d), name.c_str(), 0) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

std::string write_text(const std::string& path, const std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return std::strerror(errno);
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // fflush runs even after a short write, and errno is read before fclose can change it.
  ok = std::fflush(f) == 0 && ok;
  const int err = errno;
  ok = std::fclose(f) == 0 && ok;
  // A failure that left errno at 0 reports EIO's text.
  return ok ? std::string() : error_text(err);
}

}  // namespace kestrel
