/* Linked by scripts/coverage.sh into every program of the coverage build,
 * with -Wl,--wrap=_exit,--wrap=_Exit: a process that ends through _exit or
 * _Exit writes its coverage counts first, as exit() does. Without it the
 * counts of every such process are lost: kestrel-rec's reading of a model
 * file (done in a forked child), the tests' forked children, and a run
 * stopped by the graphics library's fatal error. */
#include <sys/resource.h>
#include <unistd.h>

void __gcov_dump(void);
void __real__exit(int status) __attribute__((noreturn));
void __real__Exit(int status) __attribute__((noreturn));

static void write_counts(void) {
  /* Under a file-size limit (a test of a full disk) the counts would be
   * written in part, which spoils them for every later process: raised
   * to the hard limit where it can be, left unwritten where it cannot. */
  struct rlimit r;
  if (getrlimit(RLIMIT_FSIZE, &r) == 0 && r.rlim_cur != RLIM_INFINITY) {
    if (r.rlim_max != RLIM_INFINITY) return;
    r.rlim_cur = RLIM_INFINITY;
    if (setrlimit(RLIMIT_FSIZE, &r) != 0) return;
  }
  __gcov_dump();
}

void __wrap__exit(int status) {
  write_counts();
  __real__exit(status);
}

void __wrap__Exit(int status) {
  write_counts();
  __real__Exit(status);
}
