/*
 * Tests the progress line in two layers: format_progress, which builds a count, share and unit
 * line fitted under a column count into a fixed buffer, and Progress, which draws that line on a
 * ProgressScreen. FakeScreen plays the terminal with a settable clock, width and terminal flag,
 * replays every write onto a simulated line and records each write, so tests check both what the
 * eye sees and how many writes happened. The Progress tests move the fake clock by hand before
 * each advance call, pinning down the half-second delay before the first draw, the
 * tenth-of-a-second spacing of redraws, clearing, stage changes and the one-time terminal
 * decision.
 */
#include "io/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrel::io {
namespace {

using namespace std::chrono_literals;

// A terminal line of its own clock: what is written lands on the line as
// a terminal puts it ("\r" back to the start, characters over the old,
// ESC [ K erasing from the cursor to the end).
class FakeScreen final : public ProgressScreen {
 public:
  bool is_terminal = true;
  std::size_t width = 80;
  // The time now() returns; it moves only when a test adds to it.
  Clock::time_point clock{};
  // The text of every write call in order, so its size counts draws and clears.
  std::vector<std::string> writes;
  // The characters on the simulated line, padded with blanks where the cursor ran past its end.
  std::string line;
  std::size_t cursor = 0;

  bool shown() override { return is_terminal; }
  std::size_t columns() override { return width; }
  void write(std::string_view text) override {
    writes.emplace_back(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      // The three-byte erase is matched before the single-character cases; it cuts the line at the
      // cursor, and i += 2 with the loop's ++i skips its other two bytes.
      if (text.substr(i, 3) == "\x1b[K") {
        if (line.size() > cursor) line.resize(cursor);
        i += 2;
        continue;
      }
      ASSERT_NE(c, '\x1b') << "an escape sequence of another kind";
      if (c == '\r') {
        cursor = 0;
        continue;
      }
      ASSERT_NE(c, '\n') << "a progress line never moves down";
      // A character over an old one replaces it, one beyond the end grows the line.
      if (cursor >= line.size()) line.resize(cursor + 1, ' ');
      line[cursor++] = c;
      // With width 80 at most 79 characters may stand on the line, matching the bound
      // format_progress keeps.
      EXPECT_LT(cursor, width) << "the cursor reached the last column, where it wraps";
    }
  }
  Clock::time_point now() override { return clock; }

  // A terminal made narrower: what stood beyond its width is gone.
  void resize(std::size_t columns) {
    width = columns;
    if (line.size() > columns) line.resize(columns);
    cursor = std::min(cursor, columns);
  }

  // The line as the eye sees it.
  std::string visible() const {
    // Trailing blanks are padding, not text, so they are trimmed; an all-blank line reads as
    // empty.
    const auto end = line.find_last_not_of(' ');
    return end == std::string::npos ? "" : line.substr(0, end + 1);
  }
};

struct FormatCase {
  const char* what;
  std::size_t done, total;
  const char* unit;
  std::size_t columns;
  const char* line;
};

// The share is rounded down (1234 of 5000 gives 24%), capped at 100% when done exceeds total, left
// out when total is 0; unit "%" shows only the share (420 of 1000 gives 42%).
TEST(ProgressLine, FormatsCountAndShareFittedToTheWidth) {
  const FormatCase cases[] = {
      {"merging", 1234, 5000, "files", 80, "merging: 1234/5000 files (24%)"},
      {"merging", 0, 5000, "files", 80, "merging: 0/5000 files (0%)"},
      {"merging", 5000, 5000, "files", 80, "merging: 5000/5000 files (100%)"},
      {"merging", 7000, 5000, "files", 80, "merging: 7000/5000 files (100%)"},
      {"writing atlas", 12, 0, "sections", 80, "writing atlas: 12 sections"},
      {"drawing", 3, 7, "", 80, "drawing: 3/7 (42%)"},
      {"drawing", 3, 0, "", 80, "drawing: 3"},
      {"writing", 42, 100, "%", 80, "writing: 42%"},
      {"writing", 420, 1000, "%", 80, "writing: 42%"},
      // Counts too large for done * 100 in the size type still give a share.
      {"x", SIZE_MAX / 2, SIZE_MAX, "", 200, nullptr},
      // The name gives way first, keeping its start, then goes entirely.
      {"merging the frames of a very long run", 1234, 5000, "files", 40,
       "merging the f...: 1234/5000 files (24%)"},
      {"merging", 1234, 5000, "files", 25, "1234/5000 files (24%)"},
      {"merging", 1234, 5000, "files", 12, "1234/5000 f"},
      {"merging", 1, 2, "files", 1, ""},
      {"merging", 1, 2, "files", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.what << " " << c.done << "/" << c.total << " in " << c.columns);
    char line[256];
    const std::size_t n =
        format_progress(line, sizeof line, c.what, c.done, c.total, c.unit, c.columns);
    // The length always stays below the columns; with 0 columns the bound is 1, so nothing may be
    // written.
    EXPECT_LT(n, std::max<std::size_t>(c.columns, 1));
    if (c.line != nullptr) {
      EXPECT_EQ(std::string(line, n), c.line);
    } else {
      // SIZE_MAX / 2 of SIZE_MAX is just under half, so the share must read 49%.
      EXPECT_NE(std::string(line, n).find("(49%)"), std::string::npos) << std::string(line, n);
    }
  }
}

TEST(ProgressLine, NeverWritesPastItsBuffer) {
  char line[8];
  // The 8-byte buffer, not the 80 columns, sets the limit: the name is dropped and the count cut
  // to all 8 bytes, with no room left for a terminating NUL.
  const std::size_t n = format_progress(line, sizeof line, "merging", 1234, 5000, "files", 80);
  EXPECT_EQ(std::string(line, n), "1234/500");
}

TEST(Progress, NothingWhenTheScreenIsNoTerminal) {
  FakeScreen screen;
  screen.is_terminal = false;
  {
    Progress progress("merging", 10, "files", screen);
    for (std::size_t i = 0; i <= 10; ++i) {
      screen.clock += 1s;
      progress.advance(i);
    }
  }
  EXPECT_TRUE(screen.writes.empty());
}

TEST(Progress, ShortWorkDrawsNothing) {
  FakeScreen screen;
  {
    Progress progress("merging", 10, "files", screen);
    for (std::size_t i = 0; i <= 10; ++i) {
      screen.clock += 40ms;
      progress.advance(i);
    }
  }
  EXPECT_TRUE(screen.writes.empty());
}

TEST(Progress, DrawsAfterTheDelayAtMostTenTimesASecondAndClearsAtTheEnd) {
  FakeScreen screen;
  {
    Progress progress("merging", 5000, "files", screen);
    // 499 ms after construction is still inside the delay; the next millisecond reaches 500 ms and
    // draws.
    screen.clock += 499ms;
    progress.advance(10);
    EXPECT_TRUE(screen.writes.empty());
    screen.clock += 1ms;
    progress.advance(1234);
    EXPECT_EQ(screen.visible(), "merging: 1234/5000 files (24%)");
    EXPECT_EQ(screen.writes.size(), 1u);

    // 99 ms after the last draw is too soon; 100 ms is enough.
    screen.clock += 99ms;
    progress.advance(1300);  // too soon
    EXPECT_EQ(screen.writes.size(), 1u);
    screen.clock += 1ms;
    progress.advance(1300);
    EXPECT_EQ(screen.visible(), "merging: 1300/5000 files (26%)");
    screen.clock += 1s;
    progress.advance(1300);  // no change, no redraw
    EXPECT_EQ(screen.writes.size(), 2u);

    // A shorter line leaves nothing of the longer one behind.
    progress.next_stage("merge", 5000);
    // Drawn at once with no clock step, since a new stage takes over the line.
    progress.advance(1400);
    EXPECT_EQ(screen.visible(), "merge: 1400/5000 files (28%)");
    // Nor in a terminal made narrower, where the line is fitted anew.
    screen.resize(24);
    screen.clock += 100ms;
    progress.advance(1500);
    EXPECT_EQ(screen.visible(), "1500/5000 files (30%)");
  }
  EXPECT_EQ(screen.visible(), "");
  EXPECT_EQ(screen.cursor, 0u);
  // Draws at 1234 and 1300, the stage line, the narrow line, and the clear on destruction.
  EXPECT_EQ(screen.writes.size(), 5u);
}

TEST(Progress, ClearedForAMessageAndDrawnAgain) {
  FakeScreen screen;
  Progress progress("drawing", 0, "tiles", screen);
  screen.clock += 1s;
  progress.advance(7);
  EXPECT_EQ(screen.visible(), "drawing: 7 tiles");
  progress.clear();
  EXPECT_EQ(screen.visible(), "");
  EXPECT_EQ(screen.cursor, 0u);
  progress.clear();  // once is enough
  // One draw and one clear; the second clear writes nothing.
  EXPECT_EQ(screen.writes.size(), 2u);
  screen.clock += 100ms;
  // The same count 7 is drawn again, so a clear does not count as the value already shown.
  progress.advance(7);
  EXPECT_EQ(screen.visible(), "drawing: 7 tiles");
}

TEST(Progress, TheNextStageTakesOverTheLineAtOnce) {
  FakeScreen screen;
  Progress progress("checking", 40, "files", screen);
  screen.clock += 1s;
  progress.advance(40);
  EXPECT_EQ(screen.visible(), "checking: 40/40 files (100%)");
  progress.next_stage("merging", 40);
  progress.advance(0);  // no wait: the work has lasted long enough
  EXPECT_EQ(screen.visible(), "merging: 0/40 files (0%)");
  EXPECT_EQ(screen.writes.size(), 2u);
}

TEST(Progress, AStageStartedEarlyWaitsForTheDelayOfTheWholeWork) {
  FakeScreen screen;
  Progress progress("checking", 40, "files", screen);
  screen.clock += 300ms;
  progress.next_stage("merging", 40);
  screen.clock += 100ms;
  // The delay runs from construction, not from next_stage: 400 ms in, nothing; at 500 ms the line
  // appears.
  progress.advance(1);
  EXPECT_TRUE(screen.writes.empty());
  screen.clock += 100ms;
  progress.advance(2);
  EXPECT_EQ(screen.visible(), "merging: 2/40 files (5%)");
}

TEST(Progress, TheDecisionToShowIsTakenOnceAtTheStart) {
  FakeScreen screen;
  screen.is_terminal = false;
  Progress progress("merging", 3, "", screen);
  // Becoming a terminal after construction changes nothing, since shown() is asked only once.
  screen.is_terminal = true;
  screen.clock += 1s;
  progress.advance(1);
  EXPECT_TRUE(screen.writes.empty());
}

}  // namespace
}  // namespace kestrel::io
