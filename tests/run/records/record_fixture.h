// Helpers of the record tests: labelled record files written with the
// record writer into the test's temporary folder, unit 11 connected to them,
// and the listing (unit 6) captured in a file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/ends.h"
#include "io/units.h"
#include "records/record_writer.h"
#include "run/termination.h"

namespace kestrel::testing_records {

// The process id keeps the files of test processes that run at the same time
// (ctest -j) apart.
inline std::string temp_path(const std::string& name) {
  return ::testing::TempDir() + "kestrel_records_" +
         std::to_string(::getpid()) + "_" + name;
}

// Bodies framed one after another into a file.
inline std::string write_frames(const std::string& name,
                                const std::vector<Bytes>& bodies) {
  const std::string path = temp_path(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (const Bytes& b : bodies) write_frame(f, b);
  std::fclose(f);
  return path;
}

inline void append_raw(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "ab");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A fresh start of the units: unit 11 on `data`, unit 6 on a listing file.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    units::reset_for_tests();
    listing_ = temp_path(std::string(::testing::UnitTest::GetInstance()
                                         ->current_test_info()
                                         ->name()) +
                         ".lst");
    std::remove(listing_.c_str());
    ASSERT_EQ(units::connect(6, listing_, units::Form::Formatted), 0);
  }
  void TearDown() override { units::reset_for_tests(); }

  void open_data(const std::string& path) {
    ASSERT_EQ(units::connect_existing(11, path, units::Form::Unformatted), 0);
  }

  // The lines written on unit 6 so far.
  std::vector<std::string> listing() {
    units::flush(6);
    std::ifstream in(listing_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string listing_;
};

// Runs `body`, expecting it to end the run; returns the exit status. A stop
// of the reader is ended as the program ends it (the termination line).
template <class F>
int run_end_status(F&& body) {
  try {
    try {
      body();
    } catch (const RunStop& stop) {
      end_stopped_run(stop);
    }
  } catch (const RunEnd& end) {
    return end.exit_status;
  }
  ADD_FAILURE() << "the run did not end";
  return -1;
}

}  // namespace kestrel::testing_records
