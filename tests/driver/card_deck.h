// Test fixture of the driver: a fresh working directory, the card deck on
// unit 5 and the listing on unit 6 as files in it, and fresh records for
// the cards to fill.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "contour/contyr.h"
#include "deck/cards.h"
#include "io/ends.h"
#include "io/units.h"
#include "run/termination.h"
#include "support/card_text.h"
#include "support/recording.h"
#include "support/temp_dir.h"

namespace kestrel::testing {

// The exit status of the run that `f` ends, ended as the program ends it;
// -1 when it returns.
template <class F>
int status_of(F&& f) {
  try {
    try {
      f();
    } catch (const RunStop& stop) {
      end_stopped_plot(stop);
    }
  } catch (const RunEnd& e) {
    return e.exit_status;
  }
  return -1;
}

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    units::reset_for_tests();
    ncarg::recording::reset();
    fresh_listing();
    // An empty graphics output, so that a final status (below -100) ends
    // with its merge like a run does.
    spit("gmeta", "");
  }
  void TearDown() override { units::reset_for_tests(); }

  // Unit 6 on an empty file "listing".
  void fresh_listing() {
    units::close(6);
    std::filesystem::remove("listing");
    ASSERT_EQ(units::connect(6, "listing", units::Form::Formatted), 0);
  }

  // The deck on unit 5, one card a line.
  void deck(const std::vector<std::string>& cards) {
    std::string text;
    for (const auto& c : cards) text += c + "\n";
    spit("cards", text);
    ASSERT_EQ(units::connect(5, "cards", units::Form::Formatted), 0);
  }

  // The lines written on the listing so far.
  std::vector<std::string> listing() {
    units::flush(6);
    std::vector<std::string> lines;
    std::istringstream in(slurp("listing"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  TempDir dir_;
  // The records the cards fill, fresh for each test.
  Pppp pppp;
  Arbi arbi;
  Contyr contyr;
  Fillcb fillcb;
  int whitfg = 1;
};

}  // namespace kestrel::testing
