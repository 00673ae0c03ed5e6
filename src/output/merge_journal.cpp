/*
 * Keeps the bytes an in-place merge will overwrite in a journal file, so the merge can be undone.
 * journal_of records the file's device, inode, length and its bytes from the resume offset to the
 * end. save_journal encodes these with a trailing FNV-1a checksum into a synced temporary file,
 * which then takes the journal's name. restore_from puts the tail back, and drop_journal removes
 * the journal. recover_unfinished chains these before a merge, and applies a journal only to the
 * same device and inode.
 */
#include "output/merge_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "io/whole_file.h"  // write_all_at
#include "output/merge_files.h"

namespace kestrel {
namespace {

constexpr char kMagic[8] = {'K', 'S', 'T', 'J', 'R', 'N', 'L', '1'};
// The magic is followed by five 64-bit fields, in the order device, inode, length, resume and tail
// size, so the header spans 48 bytes; the tail comes next and an 8-byte checksum ends the journal.
constexpr std::size_t kHeader = sizeof kMagic + 5 * sizeof(int64_t);
constexpr std::size_t kCheck = sizeof(uint64_t);

// FNV-1a: enough to tell a journal written whole from one cut short.
uint64_t checksum(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

void put64(std::string& s, int64_t v) {
  s.append(reinterpret_cast<const char*>(&v), sizeof v);
}
int64_t get64(const std::string& s, std::size_t at) {
  int64_t v;
  std::memcpy(&v, s.data() + at, sizeof v);
  return v;
}

std::string encode(const MergeJournal& j) {
  std::string s(kMagic, sizeof kMagic);
  put64(s, static_cast<int64_t>(j.device));
  put64(s, static_cast<int64_t>(j.inode));
  put64(s, j.length);
  put64(s, j.resume);
  put64(s, static_cast<int64_t>(j.tail.size()));
  s += j.tail;
  put64(s, static_cast<int64_t>(checksum(s)));
  return s;
}

bool decode(const std::string& s, MergeJournal& j) {
  if (s.size() < kHeader + kCheck ||
      std::memcmp(s.data(), kMagic, sizeof kMagic) != 0)
    return false;
  // Offset 40 holds the tail size. A 100-byte tail makes a journal of 48 + 100 + 8 = 156 bytes, so
  // any other total size, or a negative count, is refused before the checksum is taken.
  const int64_t tail = get64(s, sizeof kMagic + 32);
  if (tail < 0 || static_cast<uint64_t>(tail) != s.size() - kHeader - kCheck)
    return false;
  const std::string body = s.substr(0, s.size() - kCheck);
  if (static_cast<uint64_t>(get64(s, body.size())) != checksum(body))
    return false;
  j.device = static_cast<dev_t>(get64(s, sizeof kMagic));
  j.inode = static_cast<ino_t>(get64(s, sizeof kMagic + 8));
  j.length = get64(s, sizeof kMagic + 16);
  j.resume = get64(s, sizeof kMagic + 24);
  j.tail = s.substr(kHeader, static_cast<std::size_t>(tail));
  // Even with a good checksum, the fields must agree: the tail spans exactly from resume to
  // length.
  return j.resume >= 0 &&
         j.length - j.resume == static_cast<off_t>(j.tail.size());
}

bool read_all(int fd, std::string& out, off_t from, off_t to) {
  out.resize(static_cast<std::size_t>(to - from));
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t r = ::pread(fd, out.data() + got, out.size() - got,
                              from + static_cast<off_t>(got));
    // An interrupted read is retried. A zero return means the file ended before `to`, which fails
    // just as an error does.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

// The journal's bytes from an open descriptor; false when unreadable.
bool read_whole(int fd, const struct stat& st, std::string& out) {
  return read_all(fd, out, 0, st.st_size);
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool journal_of(int fd, off_t resume, MergeJournal& j) {
  struct stat st {};
  // A resume past the end would give a negative tail length, so it is refused; a resume exactly at
  // the end gives an empty tail.
  if (::fstat(fd, &st) != 0 || resume > st.st_size) return false;
  j.device = st.st_dev;
  j.inode = st.st_ino;
  j.length = st.st_size;
  j.resume = resume;
  return read_all(fd, j.tail, resume, st.st_size);
}

std::string journal_path(const std::string& file) { return file + ".journal"; }

bool save_journal(const std::string& path, const MergeJournal& j) {
  std::string temp;
  const int fd = create_temporary_beside(path, new_file_mode(), temp);
  if (fd < 0) return false;
  const std::string bytes = encode(j);
  bool ok = write_all_at(fd, bytes.data(), bytes.size(), 0) && ::fsync(fd) == 0;
  // errno is kept from the write or fsync before close can change it, and a failed close also
  // fails the save.
  int e = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok) {
    ok = take_free_name(temp, path) && sync_directory_of(path);
    e = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    errno = e;
  }
  return ok;
}

bool restore_from(int fd, const MergeJournal& j) {
  // The tail goes back before the file is cut to its old length, so bytes the merge added past
  // that length are removed too.
  return write_all_at(fd, j.tail.data(), j.tail.size(), j.resume) &&
         ::ftruncate(fd, j.length) == 0 && ::fsync(fd) == 0;
}

bool drop_journal(const std::string& path) {
  // A journal that is already absent counts as dropped, with no directory sync.
  if (::unlink(path.c_str()) != 0) return errno == ENOENT;
  // The journal's removal is the moment the merge takes effect.
  return sync_directory_of(path);
}

Recovery recover_unfinished(const std::string& path, int fd) {
  const std::string name = file_name_of(path);
  remove_leftover_temporaries(directory_of(path), [&](const std::string& n) {
    return n == name;
  });
  struct stat at {};
  // lstat is used so that a link at the journal's name is reported as NotRegular rather than
  // followed.
  if (::lstat(path.c_str(), &at) != 0)
    return errno == ENOENT ? Recovery::Nothing : Recovery::Failed;
  if (!S_ISREG(at.st_mode)) return Recovery::NotRegular;
  struct stat file {};
  if (::fstat(fd, &file) != 0) return Recovery::Failed;
  // The journal must belong to the effective user or to the owner of the accumulated file.
  if (at.st_uid != ::geteuid() && at.st_uid != file.st_uid)
    return Recovery::NotOurs;
  const int jfd =
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (jfd < 0) return Recovery::Failed;
  struct stat st {};
  std::string bytes;
  const bool read = ::fstat(jfd, &st) == 0 && same_file(st, at) &&
                    read_whole(jfd, st, bytes);
  ::close(jfd);
  if (!read) return Recovery::Failed;
  MergeJournal j;
  if (!decode(bytes, j)) return Recovery::Damaged;
  // A journal of another device or inode is removed unapplied, and the accumulated file is left as
  // it stands.
  if (j.device != file.st_dev || j.inode != file.st_ino)
    return drop_journal(path) ? Recovery::Nothing : Recovery::Failed;
  if (!restore_from(fd, j)) return Recovery::Failed;
  return drop_journal(path) ? Recovery::Restored : Recovery::Failed;
}

}  // namespace kestrel
