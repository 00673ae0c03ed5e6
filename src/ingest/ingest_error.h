// The one failure of the converters: a message naming the file, the variable
// or message and what is wrong, and the exit status (1 bad input, 2 a wrong
// command line).
#pragma once

#include <stdexcept>
#include <string>

namespace kestrel::ingest {

struct IngestError : std::runtime_error {
  int status;
  explicit IngestError(const std::string& message, int status_ = 1)
      : std::runtime_error(message), status(status_) {}
};

}  // namespace kestrel::ingest
