/* Preloaded into a run of the program by the merge fault tests: it counts
   what the run does to the merge's files (those whose name begins with
   "aaasput" or ".aaasput": the accumulated files, journals and temporary
   files; and ".gmeta", the temporary files of the page cut) and kills the
   run at a chosen point.

   Every byte written to such a file is one event, and so is every other
   change: a creation, an open for writing, a rename, a link, a removal, a
   truncation, a sync, a change of mode or owner.

   KESTREL_KILL_LOG=FILE  appends one line per call to FILE: its first event,
                          its kind, its bytes (1 for the others) and the
                          file's name.
   KESTREL_KILL_AT=N      kills the process with SIGKILL at event N (from 0):
                          the events before it happen, it and those after
                          do not; a write is cut at that byte, the part
                          before it flushed to the file. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long long events;

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static int merge_name(const char* path) {
  if (!path) return 0;
  const char* base = strrchr(path, '/');
  base = base ? base + 1 : path;
  if (*base != '.') return strncmp(base, "aaasput", 7) == 0;
  ++base;
  /* The temporary files of the page cut (".gmeta.pdf.partial-XXXXXX") too. */
  return strncmp(base, "aaasput", 7) == 0 || strncmp(base, "gmeta", 5) == 0;
}

static int fd_name(int fd, char* out, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, out, size - 1);
  if (n <= 0) return 0;
  out[n] = '\0';
  return merge_name(out);
}

static void note(const char* kind, long long bytes, const char* name) {
  const char* log = getenv("KESTREL_KILL_LOG");
  if (!log) return;
  FILE* (*open_log)(const char*, const char*) = NEXT(fopen);
  FILE* f = open_log(log, "a");
  if (!f) return;
  const char* base = strrchr(name, '/');
  fprintf(f, "%lld %s %lld %s\n", events, kind, bytes, base ? base + 1 : name);
  fclose(f);
}

/* How many of `bytes` events may happen before the kill (all of them when
   the kill is not among them). */
static long long allowed(long long bytes) {
  const char* at = getenv("KESTREL_KILL_AT");
  if (!at) return bytes;
  const long long limit = atoll(at);
  if (limit >= events + bytes) return bytes;
  return limit > events ? limit - events : 0;
}

static void die(void) { kill(getpid(), SIGKILL); }

/* A change of one event: returns when it may happen. */
static void step(const char* kind, const char* name) {
  note(kind, 1, name);
  if (allowed(1) == 0) die();
  ++events;
}

static void step_fd(const char* kind, int fd) {
  char name[4096];
  if (fd_name(fd, name, sizeof name)) step(kind, name);
}

static int for_writing(int flags) {
  return (flags & (O_CREAT | O_TRUNC)) || (flags & O_ACCMODE) != O_RDONLY;
}

/* ---- writes ---- */

ssize_t write(int fd, const void* p, size_t n) {
  char name[4096];
  if (!fd_name(fd, name, sizeof name)) return NEXT(write)(fd, p, n);
  note("write", (long long)n, name);
  const long long ok = allowed((long long)n);
  if (ok < (long long)n) {
    if (ok > 0) NEXT(write)(fd, p, (size_t)ok);
    die();
  }
  events += (long long)n;
  return NEXT(write)(fd, p, n);
}

ssize_t pwrite(int fd, const void* p, size_t n, off_t at) {
  char name[4096];
  if (!fd_name(fd, name, sizeof name)) return NEXT(pwrite)(fd, p, n, at);
  note("pwrite", (long long)n, name);
  const long long ok = allowed((long long)n);
  if (ok < (long long)n) {
    if (ok > 0) NEXT(pwrite)(fd, p, (size_t)ok, at);
    die();
  }
  events += (long long)n;
  return NEXT(pwrite)(fd, p, n, at);
}
ssize_t pwrite64(int fd, const void* p, size_t n, off_t at) {
  return pwrite(fd, p, n, at);
}

static size_t put(const void* p, size_t n, FILE* fp) {
  char name[4096];
  size_t (*real)(const void*, size_t, size_t, FILE*) = NEXT(fwrite);
  if (!fd_name(fileno(fp), name, sizeof name)) return real(p, 1, n, fp);
  note("fwrite", (long long)n, name);
  const long long ok = allowed((long long)n);
  if (ok < (long long)n) {
    if (ok > 0) real(p, 1, (size_t)ok, fp);
    fflush(fp);
    die();
  }
  events += (long long)n;
  return real(p, 1, n, fp);
}

size_t fwrite(const void* p, size_t size, size_t n, FILE* fp) {
  if (size == 0) return 0;
  return put(p, size * n, fp) / size;
}

int fputs(const char* s, FILE* fp) {
  const size_t n = strlen(s);
  return put(s, n, fp) == n ? 1 : EOF;
}

int fprintf(FILE* fp, const char* format, ...) {
  char buffer[8192];
  va_list args;
  va_start(args, format);
  const int n = vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0 || (size_t)n >= sizeof buffer) return -1;
  return put(buffer, (size_t)n, fp) == (size_t)n ? n : -1;
}

/* ---- creations and opens for writing ---- */

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (mode_t)va_arg(args, int);
  va_end(args);
  if (merge_name(path) && for_writing(flags)) step("open", path);
  return NEXT(open)(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (mode_t)va_arg(args, int);
  va_end(args);
  if (merge_name(path) && for_writing(flags)) step("open", path);
  return NEXT(open64)(path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (mode_t)va_arg(args, int);
  va_end(args);
  if (merge_name(path) && for_writing(flags)) step("open", path);
  return NEXT(openat)(dir, path, flags, mode);
}

FILE* fopen(const char* path, const char* how) {
  if (merge_name(path) && strpbrk(how, "wa+")) step("fopen", path);
  return NEXT(fopen)(path, how);
}
FILE* fopen64(const char* path, const char* how) {
  if (merge_name(path) && strpbrk(how, "wa+")) step("fopen", path);
  return NEXT(fopen64)(path, how);
}

int mkostemp(char* pattern, int flags) {
  if (merge_name(pattern)) step("mkstemp", pattern);
  return NEXT(mkostemp)(pattern, flags);
}
int mkstemp(char* pattern) {
  if (merge_name(pattern)) step("mkstemp", pattern);
  return NEXT(mkstemp)(pattern);
}

/* ---- names ---- */

int rename(const char* from, const char* to) {
  if (merge_name(from) || merge_name(to)) step("rename", to);
  return NEXT(rename)(from, to);
}
int renameat2(int fd, const char* from, int tfd, const char* to, unsigned f) {
  if (merge_name(from) || merge_name(to)) step("rename", to);
  return NEXT(renameat2)(fd, from, tfd, to, f);
}
int link(const char* from, const char* to) {
  if (merge_name(to)) step("link", to);
  return NEXT(link)(from, to);
}
int unlink(const char* path) {
  if (merge_name(path)) step("unlink", path);
  return NEXT(unlink)(path);
}
int unlinkat(int dir, const char* path, int flags) {
  if (merge_name(path)) step("unlink", path);
  return NEXT(unlinkat)(dir, path, flags);
}
int remove(const char* path) {
  if (merge_name(path)) step("unlink", path);
  return NEXT(remove)(path);
}

/* ---- other changes through a descriptor ---- */

int ftruncate(int fd, off_t length) {
  step_fd("ftruncate", fd);
  return NEXT(ftruncate)(fd, length);
}
int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }
int fsync(int fd) {
  step_fd("fsync", fd);
  return NEXT(fsync)(fd);
}
int fdatasync(int fd) {
  step_fd("fsync", fd);
  return NEXT(fdatasync)(fd);
}
int fchmod(int fd, mode_t mode) {
  step_fd("fchmod", fd);
  return NEXT(fchmod)(fd, mode);
}
int fchown(int fd, uid_t uid, gid_t gid) {
  step_fd("fchown", fd);
  return NEXT(fchown)(fd, uid, gid);
}
