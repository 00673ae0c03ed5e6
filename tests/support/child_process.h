// Running a piece of a test in a child process: GKS can be opened only once
// per process, and the paths that end a run end their whole process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace kestrel::testing {

// The exit status of a child that runs `body` (and then exits with 0);
// -1 when the child died by a signal, -2 when it could not be started.
template <typename Body>
int exit_status_in_child(Body&& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -2;
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kestrel::testing
