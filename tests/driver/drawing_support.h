// Helpers of the drawing tests: the recorded calls, unit 6 caught in a file.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/recording.h"
#include "io/units.h"

namespace kestrel::testing_support {

// The index of the first call at or after `from` that begins with `prefix`,
// or -1.
inline int find_call(const std::vector<std::string>& calls,
                     std::string_view prefix, int from = 0) {
  for (int i = from; i < static_cast<int>(calls.size()); ++i)
    if (std::string_view(calls[static_cast<std::size_t>(i)]).starts_with(prefix))
      return i;
  return -1;
}

inline bool has_call(const std::vector<std::string>& calls,
                     std::string_view prefix) {
  return find_call(calls, prefix) >= 0;
}

// The calls recorded since the last reset that begin with `prefix`.
inline std::vector<std::string> calls_of(std::string_view prefix) {
  std::vector<std::string> out;
  for (const auto& c : ncarg::recording::calls())
    if (std::string_view(c).starts_with(prefix)) out.push_back(c);
  return out;
}

// Each prefix found after the one before it.
inline ::testing::AssertionResult in_order(
    const std::vector<std::string>& calls,
    const std::vector<std::string>& prefixes) {
  int at = 0;
  for (const auto& p : prefixes) {
    const int i = find_call(calls, p, at);
    if (i < 0) {
      std::ostringstream os;
      os << "not found in order: " << p << "\ncalls:\n";
      for (const auto& c : calls) os << "  " << c << '\n';
      return ::testing::AssertionFailure() << os.str();
    }
    at = i + 1;
  }
  return ::testing::AssertionSuccess();
}

// Unit 6 connected to a fresh file for the length of a test.
class ListingFile {
 public:
  explicit ListingFile(int unit = 6) : unit_(unit) {
    path_ = std::filesystem::temp_directory_path() /
            ("kestrel_listing_" + std::to_string(::getpid()) + "_" +
             std::to_string(unit) + ".txt");
    std::filesystem::remove(path_);
    units::connect(unit_, path_.string(), units::Form::Formatted);
  }
  ~ListingFile() {
    units::close(unit_);
    std::filesystem::remove(path_);
  }
  // The lines written so far.
  std::vector<std::string> lines() {
    units::flush(unit_);
    std::ifstream in(path_);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

 private:
  int unit_;
  std::filesystem::path path_;
};

}  // namespace kestrel::testing_support
