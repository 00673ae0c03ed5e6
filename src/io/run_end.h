// The end of a run by its own decision: the termination line on unit 6 and
// the exit status by the class of the status.
#pragma once

#include <string>
#include <string_view>

namespace kestrel {

// Thrown to end the run; main() closes every unit and exits with
// `exit_status`. Throwing (instead of exiting on the spot) lets tests call
// the fatal paths inside the test process.
struct RunEnd {
  int exit_status;
};

// The exit status of a run that would have ended normally but could not
// write out a unit (reported on standard error, naming the file), and of a
// failed merge.
constexpr int kUnwritten = 255;

// The 104-character line "('0',A8,'  END  ',A8,9A8,I8)": dashes for N >= 0,
// asterisks for N < 0.
std::string termination_line(std::string_view name, int n);

// Exit status of the class of N: 0 for N >= 0 and N < -100, 134 otherwise.
int exit_status_of(int n);

// Write the termination line on unit 6 and end the run by the class of N
// (an abort notice on standard error for -1..-100).
[[noreturn]] void xit(std::string_view name, int n);

// The hint lines for a run that ends now through xit with `routine` and
// `status`, "" when there is nothing to say. They read the data file's
// record framing, so they live with the records (records/run_end_hints.cpp
// installs them); without them a run ends without hints.
using EndHints = std::string (*)(std::string_view routine, int status);
void set_end_hints(EndHints hints);
// The installed hints for `routine` and `status` ("" without any).
std::string hints_at_end(std::string_view routine, int status);

// A notice of one line followed by the hint lines, for abort_run (which
// ends the last line itself).
std::string with_hints(std::string notice, const std::string& hints);

// Writes hint lines on standard error.
void show_hints(const std::string& hints);

// Abort the run at once with exit status 134 and `notice` on standard error,
// without the termination line (unpacking errors, card read errors).
[[noreturn]] void abort_run(std::string_view notice);

}  // namespace kestrel
