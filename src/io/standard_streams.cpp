/*
 * Readies the standard descriptors at start-up and settles standard output at the end of a run.
 * Closed descriptors get /dev/null, and two write signals become ordinary write errors.
 */
#include "io/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace kestrel {

void fill_closed_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    // F_GETFD fails only on a closed descriptor; open ones are left as they are.
    if (::fcntl(fd, F_GETFD) != -1) continue;
    // The lowest free descriptor is the closed one.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

void fail_writes_instead_of_signals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

int standard_output_status(const char* program, int status, int failed) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  // errno is kept before fprintf can change it.
  const int err = errno;
  if (flushed && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "%s: could not write standard output%s%s\n", program,
               err != 0 ? ": " : "", err != 0 ? std::strerror(err) : "");
  std::clearerr(stdout);  // reported once: a later close need not again
  return status == 0 ? failed : status;
}

}  // namespace kestrel
