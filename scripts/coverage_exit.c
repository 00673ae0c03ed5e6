/* Linked by scripts/coverage.sh into every program of the coverage build,
 * with -Wl,--wrap=_exit,--wrap=_Exit: a process that ends through _exit or
 * _Exit writes its coverage counts first, as exit() does. Without it the
 * counts of every such process are lost: kestrel-rec's reading of a model
 * file (done in a forked child), the tests' forked children, and a run
 * stopped by the graphics library's fatal error.
 *
 * A process under a file-size limit it cannot lift (a test of a full disk)
 * would write its counts in part, which spoils them for every later
 * process ("Merge mismatch"): it writes none. */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

void __gcov_dump(void);
void __real__exit(int status) __attribute__((noreturn));
void __real__Exit(int status) __attribute__((noreturn));

/* Lifts the file-size limit to the hard one; false when that is finite. */
static int size_unlimited(void) {
  struct rlimit r;
  if (getrlimit(RLIMIT_FSIZE, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return 1;
  if (r.rlim_max != RLIM_INFINITY) return 0;
  r.rlim_cur = RLIM_INFINITY;
  return setrlimit(RLIMIT_FSIZE, &r) == 0;
}

static void write_counts(void) {
  if (size_unlimited()) __gcov_dump();
}

/* Run by exit() after the program's own exit handlers and just before the
 * counts are written (those at priority 100): a process whose counts
 * cannot be written whole sends them where no file can be made, and the
 * library's notice of that away from the program's standard error. */
__attribute__((destructor(101))) static void before_counts_at_exit(void) {
  if (size_unlimited()) return;
  setenv("GCOV_PREFIX", "/dev/null", 1);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 2);
}

void __wrap__exit(int status) {
  write_counts();
  __real__exit(status);
}

void __wrap__Exit(int status) {
  write_counts();
  __real__Exit(status);
}
