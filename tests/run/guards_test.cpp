// An exit that the program did not decide on (the graphics library's STOP
// after a fatal error) ends the process with status 134, not 0.
#include "run/guards.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace kestrel {
namespace {

int exit_status_of_child(bool disarm_first) {
  return testing::exit_status_in_child([&] {
    arm_library_stop_guard();
    if (disarm_first) disarm_library_stop_guard();
    std::exit(0);  // what a Fortran STOP does
  });
}

TEST(LibraryStopGuard, AnExitDuringTheRunIsAnAbort) {
  EXPECT_EQ(exit_status_of_child(false), 134);
}

TEST(LibraryStopGuard, AnOrderlyEndKeepsItsStatus) {
  EXPECT_EQ(exit_status_of_child(true), 0);
}

}  // namespace
}  // namespace kestrel
