// The record of the last PostScript merge beside the accumulated file.
#include "output/page_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "output/file_descriptor.h"
#include "output/merge_files.h"

namespace kestrel {
namespace {

constexpr const char* kFirstWords = "kestrel pages 1";
constexpr std::size_t kLongest = 512;

constexpr off_t kEnds = 4096;  // the bytes at each end that are checked

// Everything that changes when another process writes the file: its
// identity, length and times (the change time cannot be set back), and,
// should a write fall within one tick of the clock, its first and last
// bytes.
struct Stamp {
  long long device, inode, size, mtime_s, mtime_ns, ctime_s, ctime_ns;
  unsigned long long ends;
};

// FNV-1a over the first and last kEnds bytes; 0 when they cannot be read.
unsigned long long hash_of_ends(int fd, off_t size) {
  unsigned long long h = 14695981039346656037ull;
  for (off_t from : {off_t{0}, std::max(off_t{0}, size - kEnds)}) {
    char buf[kEnds];
    const std::size_t n = static_cast<std::size_t>(std::min(kEnds, size));
    if (::pread(fd, buf, n, from) != static_cast<ssize_t>(n)) return 0;
    for (std::size_t i = 0; i < n; ++i)
      h = (h ^ static_cast<unsigned char>(buf[i])) * 1099511628211ull;
  }
  return h;
}

Stamp stamp_of(int fd, const struct stat& st) {
  return {static_cast<long long>(st.st_dev),
          static_cast<long long>(st.st_ino),
          static_cast<long long>(st.st_size),
          st.st_mtim.tv_sec,
          st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec,
          st.st_ctim.tv_nsec,
          hash_of_ends(fd, st.st_size)};
}

bool same(const Stamp& a, const Stamp& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtime_s == b.mtime_s &&
         a.mtime_ns == b.mtime_ns && a.ctime_s == b.ctime_s && a.ctime_ns == b.ctime_ns &&
         a.ends == b.ends && a.ends != 0;
}

std::string encode(const Stamp& s, const PageRecord& r) {
  char line[kLongest];
  std::snprintf(line, sizeof line, "%s %lld %lld %lld %lld %lld %lld %lld %llu %lld %lld\n",
                kFirstWords, s.device, s.inode, s.size, s.mtime_s, s.mtime_ns, s.ctime_s,
                s.ctime_ns, s.ends, r.pages, static_cast<long long>(r.next));
  return line;
}

bool decode(const std::string& text, Stamp& s, PageRecord& r) {
  long long next = 0;
  char end = '\0';
  const std::string format =
      std::string(kFirstWords) + " %lld %lld %lld %lld %lld %lld %lld %llu %lld %lld%c";
  if (std::sscanf(text.c_str(), format.c_str(), &s.device, &s.inode, &s.size, &s.mtime_s,
                  &s.mtime_ns, &s.ctime_s, &s.ctime_ns, &s.ends, &r.pages, &next, &end) != 11 ||
      end != '\n')
    return false;
  r.next = static_cast<off_t>(next);
  return r.pages >= 0 && next >= 0 && encode(s, r) == text;
}

// The record's text, from a plain file of this user or of the accumulated
// file's owner, never through a link.
bool read_text(const std::string& path, uid_t file_owner, std::string& text) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      st.st_size >= static_cast<off_t>(kLongest) ||
      (st.st_uid != ::geteuid() && st.st_uid != file_owner))
    return false;
  char buf[kLongest];
  const ssize_t n = ::pread(fd.get(), buf, sizeof buf, 0);
  if (n != st.st_size) return false;
  text.assign(buf, static_cast<std::size_t>(n));
  return true;
}

// The file ends with the final lines the merge writes, the count recorded.
bool ends_with_count(int fd, const struct stat& st, const PageRecord& r) {
  char expected[64];
  const int len = std::snprintf(expected, sizeof expected, "%%%%Pages: %lld\n%%%%EOF\n", r.pages);
  if (len <= 0 || st.st_size < len || r.next > st.st_size - len) return false;
  char tail[64];
  return ::pread(fd, tail, static_cast<std::size_t>(len), st.st_size - len) == len &&
         std::string(tail, static_cast<std::size_t>(len)) == expected;
}

bool is_record(const std::string& path, const std::string& name) {
  return name == file_name_of(path);
}

}  // namespace

std::string page_record_path(const std::string& file) {
  const std::string dir = directory_of(file);
  const std::string name = "." + file_name_of(file) + ".pages";
  return file.find('/') == std::string::npos ? name : dir + "/" + name;
}

bool read_page_record(const std::string& path, int fd, PageRecord& record) {
  remove_leftover_temporaries(directory_of(path),
                              [&](const std::string& n) { return is_record(path, n); });
  struct stat st {};
  std::string text;
  Stamp recorded{};
  PageRecord r;
  if (::fstat(fd, &st) != 0 || !read_text(path, st.st_uid, text) || !decode(text, recorded, r) ||
      !same(recorded, stamp_of(fd, st)) || !ends_with_count(fd, st, r))
    return false;
  record = r;
  return true;
}

void keep_page_record(const std::string& path, int fd, const PageRecord& record) {
  struct stat st {};
  std::string temp;
  if (::fstat(fd, &st) == 0) {
    Fd out(create_temporary_beside(path, new_file_mode(), temp));
    const std::string text = encode(stamp_of(fd, st), record);
    if (out.get() >= 0 &&
        ::write(out.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::rename(temp.c_str(), path.c_str()) == 0)
      return;
  }
  if (!temp.empty()) ::unlink(temp.c_str());
  ::unlink(path.c_str());
}

}  // namespace kestrel
