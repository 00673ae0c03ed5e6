/*
 * Refuses an input path that is not a regular file, and runs the read in a forked child, so a
 * crash in the reading library ends only the child, which the parent reports as a damaged file
 * with status 1.
 */
#include "ingest/input_guard.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ingest/ingest_error.h"
#include "io/standard_streams.h"

namespace kestrel::ingest {

void require_regular_file(const std::string& path) {
  struct stat st {};
  // A path stat cannot see raises nothing here.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw IngestError(path + ": is not a regular file (" +
                      (S_ISDIR(st.st_mode)    ? "a directory"
                       : S_ISFIFO(st.st_mode) ? "a pipe"
                                              : "a device or socket") +
                      "); give the model file itself");
}

int run_contained(const std::string& file, const std::string& library,
                  const std::function<int()>& body) {
  // Buffered output is flushed so the child does not write it a second time.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  // With no child, the body runs in this process, so nothing contains a crash.
  if (pid < 0) return body();  // no child to be had: read here
  if (pid == 0) {
    // The crash is expected and reported: no core file for it.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    const int status = body();
    ::_exit(standard_output_status("kestrel-rec", status, 1));
  }
  int st = 0;
  // waitpid is retried after a signal interrupts it; any other failure gives status 1.
  while (::waitpid(pid, &st, 0) < 0)
    if (errno != EINTR) return 1;
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  std::fprintf(stderr,
               "kestrel-rec: %s: the %s library crashed while reading it (%s); "
               "the file is damaged\n",
               file.c_str(), library.c_str(), strsignal(WTERMSIG(st)));
  return 1;
}

}  // namespace kestrel::ingest
