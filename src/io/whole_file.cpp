// Files written whole: a temporary file beside the file the name leads to,
// then a rename; devices and pipes written in place or refused.
#include "io/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/held_temporaries.h"

namespace kestrel {
namespace {

constexpr int kMostLinks = 40;  // as many as the kernel follows

// The path that the symbolic links of `named` lead to: an existing file, or
// the name a new one takes (a link may point at a file not made yet). ""
// with `failure` set when the links cannot be followed.
std::string through_links(const std::string& named, std::string& failure) {
  std::string path = named;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;
      failure = std::strerror(errno);
      return {};
    }
    if (!S_ISLNK(st.st_mode)) return path;
    if (hops == kMostLinks) {
      failure = std::strerror(ELOOP);
      return {};
    }
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) {
      failure = std::strerror(errno);
      return {};
    }
    const std::string to(target, static_cast<std::size_t>(n));
    path = to.front() == '/' ? to : directory_of(path) + "/" + to;
  }
}

// The temporary file gets the mode and owner of the file it replaces, or a
// new file's mode.
void give_mode(int fd, const struct stat* existing) {
  if (existing == nullptr) {
    ::fchmod(fd, new_file_mode());
    return;
  }
  // Not every process may give a file away; the mode still follows, less
  // the set-id bits that belong to the old owner.
  mode_t mode = existing->st_mode & 07777;
  if (::fchown(fd, existing->st_uid, existing->st_gid) != 0)
    mode &= static_cast<mode_t>(~(S_ISUID | S_ISGID));
  ::fchmod(fd, mode);
}

constexpr int kMostTries = 100;  // cleaners removing each new file first

// A new empty file from the mkstemp `pattern`, open on `fd` and held (see
// hold_temporary); "" and `failure` set when none can be made.
std::string make_temp(const std::string& pattern, int& fd, std::string& failure) {
  for (int tries = 0; tries < kMostTries; ++tries) {
    std::string path = pattern;
    fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
      failure = std::string("no temporary file beside it: ") + std::strerror(errno);
      return {};
    }
    if (hold_temporary(fd)) return path;
    ::close(fd);
  }
  fd = -1;
  failure = "no temporary file beside it: each was removed as it was made";
  return {};
}

// The content of `temp` into the device or pipe `named`: "" or the failure.
std::string copy_into(const std::string& temp, const std::string& named) {
  const int in = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return std::strerror(errno);
  const int out = ::open(named.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    return std::strerror(err);
  }
  std::string failure;
  struct stat st {};
  if (::fstat(out, &st) != 0 || S_ISREG(st.st_mode)) failure = "was replaced while being written";
  char buf[1 << 16];
  while (failure.empty()) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failure = std::strerror(errno);
    if (n <= 0) break;
    if (!write_all(out, buf, static_cast<std::size_t>(n))) failure = std::strerror(errno);
  }
  if (::close(out) != 0 && failure.empty()) failure = std::strerror(errno);
  ::close(in);
  return failure;
}

void sync_directory(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool write_all_at(int fd, const char* data, std::size_t size, off_t at) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

mode_t new_file_mode() {
  // The umask can only be read by setting it; the program has one thread.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string file_name_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

WholeFile::WholeFile(const std::string& named, NotRegular not_regular) : named_(named) {
  struct stat st {};
  if (::stat(named.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      failure_ = "is a directory";
      return;
    }
    if (not_regular == NotRegular::Refused) {
      failure_ = "is not a regular file: it is not replaced";
      return;
    }
    const char* dir = std::getenv("TMPDIR");
    temp_ =
        make_temp(std::string(dir && *dir ? dir : "/tmp") + "/kestrel-out.XXXXXX", fd_, failure_);
    if (fd_ >= 0) ::fchmod(fd_, 0600);
    keep_held();
    return;
  }
  file_ = through_links(named, failure_);
  if (file_.empty()) return;
  // What killed writers of this file left beside it.
  const std::string base = file_name_of(file_);
  remove_abandoned_temporaries(directory_of(file_),
                               [&](const std::string& name) { return name == base; });
  const bool exists = ::stat(file_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  temp_ = make_temp(directory_of(file_) + "/." + base + ".partial-XXXXXX", fd_, failure_);
  if (temp_.empty()) {
    file_.clear();
    return;
  }
  give_mode(fd_, exists ? &st : nullptr);
  keep_held();
}

// The lock lives as long as one descriptor of the file is open: a second
// one keeps it from the commit's close to the rename.
void WholeFile::keep_held() {
  if (fd_ >= 0) hold_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
}

WholeFile::~WholeFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) std::remove(temp_.c_str());
  if (hold_ >= 0) ::close(hold_);
}

std::string WholeFile::put(const std::string& content) {
  if (!failure_.empty()) return failure_;
  return write_all(fd_, content.data(), content.size()) ? std::string() : std::strerror(errno);
}

std::string WholeFile::commit(bool sync) {
  if (!failure_.empty()) return failure_;
  const bool synced = !sync || ::fsync(fd_) == 0;
  const int sync_error = errno;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced) return std::strerror(sync_error);
  if (!closed) return std::strerror(errno);
  if (file_.empty()) {
    const std::string failure = copy_into(temp_, named_);
    if (failure.empty()) {
      std::remove(temp_.c_str());
      temp_.clear();
    }
    return failure;
  }
  if (std::rename(temp_.c_str(), file_.c_str()) != 0) return std::strerror(errno);
  temp_.clear();
  // The rename itself on the disk; a file system that cannot sync a
  // directory has already made it visible.
  if (sync) sync_directory(directory_of(file_));
  return {};
}

std::string write_file_whole(const std::string& named,
                             const std::function<std::string(const std::string&)>& writer,
                             NotRegular not_regular) {
  WholeFile out(named, not_regular);
  if (!out.failure().empty()) return out.failure();
  if (std::string failure = writer(out.temp()); !failure.empty()) return failure;
  return out.commit();
}

std::string write_text_whole(const std::string& named, const std::string& content, bool sync) {
  WholeFile out(named);
  if (std::string failure = out.put(content); !failure.empty()) return failure;
  return out.commit(sync);
}

}  // namespace kestrel
