#include "io/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "io/ends.h"

namespace kestrel::units {
namespace {

// A line longer than this keeps only its first kLineCap characters; the rest
// is read and dropped, so a corrupt text file without line ends cannot make
// the program hold it all in memory. No card or listing line comes near it.
constexpr std::size_t kLineCap = 1 << 20;

enum class LastOp { None, Read, Write };

struct Unit {
  std::FILE* fp = nullptr;
  std::string name;
  Form form = Form::Formatted;
  bool owned = false;  // false for the standard streams: never fclose'd
  long lines = 0;
  LastOp last = LastOp::None;
  void (*before_write)() = nullptr;  // another writer shares the file
  bool write_failed = false;  // a write or flush of the stream failed
};

std::array<Unit, kMaxUnit + 1> table;  // index = unit number; 0 unused
bool exit_hook_set = false;

void register_exit_hook() {
  if (exit_hook_set) return;
  exit_hook_set = true;
  std::atexit([] { close_all(); });
}

Unit& slot(int unit) {
  if (unit < 1 || unit > kMaxUnit)
    throw std::out_of_range("unit number " + std::to_string(unit) +
                            " is outside 1.." + std::to_string(kMaxUnit));
  return table[static_cast<std::size_t>(unit)];
}

// The standard output is reported once, however often it is closed.
bool stdout_reported = false;

void report_write_failure(const std::string& name) {
  if (name == "standard output") {
    if (stdout_reported) return;
    stdout_reported = true;
  }
  std::fflush(stdout);
  std::fprintf(stderr, "Could not write '%s' file\n", name.c_str());
  std::fflush(stderr);
}

// Writes out and releases the unit; false (reported) when a write failed.
bool release(Unit& u) {
  bool ok = true;
  if (u.fp) {
    if (u.owned) {
      ok = std::fflush(u.fp) == 0;
      ok = std::fclose(u.fp) == 0 && ok;
    } else if (u.fp != stdin) {
      ok = std::fflush(u.fp) == 0 && !std::ferror(u.fp);
    }
    ok = ok && !u.write_failed;
    if (!ok) report_write_failure(u.name);
  }
  u = Unit{};
  return ok;
}

int open_flags(Access access, bool create) {
  const int c = create ? O_CREAT : 0;
  switch (access) {
    case Access::Read: return O_RDONLY | c;
    case Access::Append: return O_WRONLY | O_APPEND | c;
    case Access::ReadWrite: break;
  }
  return O_RDWR | c;
}

const char* stream_mode(Access access) {
  switch (access) {
    case Access::Read: return "r";
    case Access::Append: return "a";
    case Access::ReadWrite: break;
  }
  return "r+";
}

// Opens `path` for `access` (created when `create`). A read-write unit
// falls back to read-only for a file the program may not write, so that
// its reads still work; a write to it then fails and is reported. Returns
// the stream or nullptr with errno set.
std::FILE* open_file(const std::string& path, bool create, Access access) {
  int fd = ::open(path.c_str(), open_flags(access, create) | O_CLOEXEC, 0666);
  const char* mode = stream_mode(access);
  if (fd < 0 && access == Access::ReadWrite &&
      (errno == EACCES || errno == EROFS)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    mode = "r";
  }
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return nullptr;
  }
  std::FILE* fp = ::fdopen(fd, mode);
  if (!fp) {
    const int e = errno;
    ::close(fd);
    errno = e;
  }
  return fp;
}

int attach(int unit, const std::string& path, Form form, Position pos,
           bool create, Access access = Access::ReadWrite) {
  Unit& u = slot(unit);
  release(u);
  std::FILE* fp = open_file(path, create, access);
  if (!fp) return errno ? errno : EIO;
  if (pos == Position::Append) std::fseek(fp, 0, SEEK_END);
  u.fp = fp;
  u.name = path;
  u.form = form;
  u.owned = true;
  register_exit_hook();
  return 0;
}

// The connection of a unit, made by default on first use.
Unit& use(int unit) {
  Unit& u = slot(unit);
  if (u.fp) return u;
  if (unit == 5 || unit == 6) {
    u.fp = unit == 5 ? stdin : stdout;
    u.name = unit == 5 ? "standard input" : "standard output";
    u.owned = false;
    register_exit_hook();
    return u;
  }
  const std::string path = "fort." + std::to_string(unit);
  if (const int err = attach(unit, path, Form::Formatted, Position::Start,
                             true))
    abort_run("kestrel: cannot open \"" + path + "\" for unit " +
              std::to_string(unit) + ": " + std::strerror(err));
  return u;
}

// C streams need a positioning call between a write and a read. A write
// after reading or positioning makes its line the last of the file, as a
// sequential write does: whatever stood after it is cut off, so a shorter
// new content never keeps the tail of an older one.
void switch_to(Unit& u, LastOp op) {
  if (u.last == op || !u.owned) {
    u.last = op;
    return;
  }
  if (u.last != LastOp::None) std::fseek(u.fp, 0, SEEK_CUR);
  if (op == LastOp::Write) {
    const long here = std::ftell(u.fp);
    if (here >= 0 && ::ftruncate(::fileno(u.fp), here) != 0) {
      // read-only, or not a regular file: there is nothing to cut
    }
  }
  u.last = op;
}

}  // namespace

int connect(int unit, const std::string& path, Form form, Position pos,
            Access access) {
  return attach(unit, path, form, pos, true, access);
}

int connect_existing(int unit, const std::string& path, Form form) {
  return attach(unit, path, form, Position::Start, false, Access::Read);
}

bool is_connected(int unit) { return slot(unit).fp != nullptr; }

std::string file_name(int unit) { return use(unit).name; }

void rewind(int unit) {
  Unit& u = use(unit);
  if (std::fflush(u.fp) != 0) u.write_failed = true;
  std::fseek(u.fp, 0, SEEK_SET);
  std::clearerr(u.fp);
  u.lines = 0;
  u.last = LastOp::None;
}

void end_file(int unit) {
  Unit& u = use(unit);
  if (!u.owned) return;  // a terminal or pipe has nothing to cut
  if (std::fflush(u.fp) != 0) u.write_failed = true;
  const long here = std::ftell(u.fp);
  if (here >= 0 && ::ftruncate(::fileno(u.fp), here) == 0)
    std::fseek(u.fp, here, SEEK_SET);
  u.last = LastOp::None;
}

bool close(int unit) { return release(slot(unit)); }

bool close_all() {
  bool ok = true;
  for (auto& u : table) ok = release(u) && ok;
  // Free-form lines go to the standard output whatever unit 6 is.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    report_write_failure("standard output");
    ok = false;
  }
  return ok;
}

bool flush(int unit) {
  Unit& u = use(unit);
  if (std::fflush(u.fp) != 0) u.write_failed = true;
  return !u.write_failed;
}

bool file_identity(int unit, dev_t& device, ino_t& inode) {
  const Unit& u = slot(unit);
  struct stat st {};
  if (!u.fp || ::fstat(::fileno(u.fp), &st) != 0) return false;
  device = st.st_dev;
  inode = st.st_ino;
  return true;
}

Status read_line(int unit, std::string& line) {
  Unit& u = use(unit);
  switch_to(u, LastOp::Read);
  std::FILE* fp = u.fp;
  line.clear();
  bool any = false;
  int c;
  while ((c = getc_unlocked(fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < kLineCap) line.push_back(static_cast<char>(c));
  }
  if (!any) return std::ferror(fp) ? Status::Error : Status::End;
  if (c == EOF && std::ferror(fp)) return Status::Error;
  ++u.lines;
  return Status::Ok;
}

long line_number(int unit) { return slot(unit).lines; }

void write_line(int unit, std::string_view line) {
  Unit& u = use(unit);
  if (u.before_write) u.before_write();
  switch_to(u, LastOp::Write);
  // A failure stays marked on the unit and is reported when it is closed.
  if (std::fwrite(line.data(), 1, line.size(), u.fp) != line.size() ||
      std::fputc('\n', u.fp) == EOF)
    u.write_failed = true;
  if (u.before_write && std::fflush(u.fp) != 0) u.write_failed = true;
}

void share_with(int unit, void (*before_write)()) {
  use(unit).before_write = before_write;
}

int descriptor(int unit) { return ::fileno(use(unit).fp); }

std::FILE* read_stream(int unit) {
  Unit& u = use(unit);
  switch_to(u, LastOp::Read);
  return u.fp;
}

void reset_for_tests() {
  // The files are closed as well, so that a test leaves no descriptor open.
  for (auto& u : table) release(u);
}

}  // namespace kestrel::units
