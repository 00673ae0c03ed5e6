// Running a built program as a user runs it, without a shell: its standard
// output and standard error are caught in files outside the working
// directory, so that a test can tell every file the program made there.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kestrel::testing {

struct ProgramRun {
  int status = -1;  // the exit status; 128 + the signal of a killed program
  std::string out, err;
};

// Runs `program` in the working directory with argument 0 `name` and `args`;
// standard input is empty.
inline ProgramRun run_program(const std::filesystem::path& program,
                              const std::string& name,
                              const std::vector<std::string>& args) {
  std::vector<std::string> argv{name};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> ptrs;
  for (auto& a : argv) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);

  const auto tmp = std::filesystem::temp_directory_path();
  std::string out_path = (tmp / "kestrel-out-XXXXXX").string();
  std::string err_path = (tmp / "kestrel-err-XXXXXX").string();
  const int out = ::mkstemp(out_path.data());
  const int err = ::mkstemp(err_path.data());
  ProgramRun r;
  std::fflush(nullptr);
  const pid_t pid = (out < 0 || err < 0) ? -1 : ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    if (in < 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(program.c_str(), ptrs.data());
    ::_exit(121);
  }
  int st = 0;
  if (pid > 0 && ::waitpid(pid, &st, 0) == pid)
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  if (out >= 0) ::close(out);
  if (err >= 0) ::close(err);
  r.out = slurp(out_path);
  r.err = slurp(err_path);
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  return r;
}

}  // namespace kestrel::testing
