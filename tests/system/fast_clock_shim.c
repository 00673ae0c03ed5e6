/* Preloaded into a program by the progress-line tests: its monotonic clock
   runs KESTREL_CLOCK_SPEED times as fast as the real one, from the first
   look at it on, so that work of a few milliseconds lasts long enough on
   that clock to be shown, on a fast machine as on a slow one. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

typedef int (*clock_gettime_fn)(clockid_t, struct timespec*);

int clock_gettime(clockid_t clock, struct timespec* t) {
  static clock_gettime_fn next;
  static long double start = -1;
  if (!next) next = (clock_gettime_fn)dlsym(RTLD_NEXT, "clock_gettime");
  const int status = next(clock, t);
  const char* speed = getenv("KESTREL_CLOCK_SPEED");
  if (status != 0 || clock != CLOCK_MONOTONIC || !speed) return status;
  const long double now = (long double)t->tv_sec + (long double)t->tv_nsec / 1e9L;
  if (start < 0) start = now;
  const long double fast = start + (now - start) * (long double)atof(speed);
  t->tv_sec = (time_t)fast;
  t->tv_nsec = (long)((fast - (long double)t->tv_sec) * 1e9L);
  return status;
}
