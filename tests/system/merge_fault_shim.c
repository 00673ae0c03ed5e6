/* Preloaded into a run of the program by the environment-fault tests. Once
   the bytes written through stdio to the file "aaasput" reach
   KESTREL_FAULT_AT, the process is killed at once (KESTREL_FAULT=kill) or
   this and every later write fails as on a full disk (KESTREL_FAULT=full). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long long written;
static int full;

static int is_accumulated(FILE* fp) {
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(fp));
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return 0;
  target[n] = '\0';
  const char* base = strrchr(target, '/');
  return strcmp(base ? base + 1 : target, "aaasput") == 0;
}

typedef size_t (*fwrite_fn)(const void*, size_t, size_t, FILE*);

static size_t real_fwrite(const void* p, size_t size, size_t n, FILE* fp) {
  static fwrite_fn next;
  if (!next) next = (fwrite_fn)dlsym(RTLD_NEXT, "fwrite");
  return next(p, size, n, fp);
}

/* Writes `bytes` to fp, or the part of them before the fault. */
static size_t put(const char* p, size_t bytes, FILE* fp) {
  const char* at = getenv("KESTREL_FAULT_AT");
  if (!at || !is_accumulated(fp)) return real_fwrite(p, 1, bytes, fp);
  if (full) {
    errno = ENOSPC;
    return 0;
  }
  const long long limit = atoll(at);
  if (written + (long long)bytes <= limit) {
    written += (long long)bytes;
    return real_fwrite(p, 1, bytes, fp);
  }
  const size_t part = (size_t)(limit - written);
  real_fwrite(p, 1, part, fp);
  fflush(fp);
  const char* how = getenv("KESTREL_FAULT");
  if (how && strcmp(how, "kill") == 0) kill(getpid(), SIGKILL);
  full = 1;
  errno = ENOSPC;
  return part;
}

size_t fwrite(const void* p, size_t size, size_t n, FILE* fp) {
  if (size == 0) return 0;
  return put((const char*)p, size * n, fp) / size;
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
