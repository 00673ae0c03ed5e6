// Model files read with care: only regular files are taken (a pipe or a
// device such as /dev/zero would hang the open or never end), and the
// reading library runs in a child process, so that a damaged file that
// crashes it ends the conversion with a message naming the file.
#pragma once

#include <functional>
#include <string>

namespace kestrel::ingest {

// Throws IngestError "PATH: is not a regular file" for anything that exists
// and is not one (a missing file is left to the open, which names it).
void require_regular_file(const std::string& path);

// Runs `body`, which returns an exit status, in a child process and returns
// that status. A child killed by a signal is reported on standard error as
// a crash of `library` on `file`, with status 1.
int run_contained(const std::string& file, const std::string& library,
                  const std::function<int()>& body);

}  // namespace kestrel::ingest
