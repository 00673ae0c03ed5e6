// How far long work has gone, as one line on standard error redrawn in
// place ("merging: 1234/5000 files (24%)"). Drawn only when standard error
// is a terminal and the work has lasted half a second: job logs, pipes and
// short runs see nothing at all.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrel::io {

// Where a Progress draws, and its clock. The program's is standard error
// (`standard_error_screen`); tests hand their own.
class ProgressScreen {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~ProgressScreen() = default;
  // Whether anything is drawn at all: asked once, when the work starts.
  virtual bool shown() = 0;
  // The width of the line, asked at each redraw (a terminal may be resized).
  virtual std::size_t columns() = 0;
  virtual void write(std::string_view text) = 0;
  virtual Clock::time_point now() = 0;
};

// Standard error: shown when it is a terminal that can erase a line (not
// TERM=dumb), as wide as the terminal.
ProgressScreen& standard_error_screen();

class Progress {
 public:
  // The first drawing waits this long, so that short work never flickers;
  // redraws come at most this often after it.
  static constexpr std::chrono::milliseconds kDelay{500};
  static constexpr std::chrono::milliseconds kInterval{100};

  // `what` names the work ("writing atlas", "merging"); `total` the number
  // of steps, 0 when unknown; `unit` names the steps ("files"), or nothing;
  // the unit "%" shows the share alone (steps of a hundred, say).
  Progress(std::string what, std::size_t total);
  Progress(std::string what, std::size_t total, std::string unit);
  Progress(std::string what, std::size_t total, std::string unit, ProgressScreen& screen);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress();  // clears the line it drew, if any

  // Steps done so far. Costs a look at the clock; redraws at most ten
  // times a second, and only when the count has changed.
  void advance(std::size_t done);

  // The next stage of the same work: a new name and total, the count back
  // at 0. A line already shown stays and is redrawn at the next advance;
  // the delay still counts from the start of the whole work.
  void next_stage(std::string what, std::size_t total);
  void next_stage(std::string what, std::size_t total, std::string unit);

  // Takes the line off the screen now, so that a message can be written
  // on standard error; the next redraw puts it back.
  void clear();

 private:
  void draw();

  std::string what_;
  std::string unit_;
  std::size_t total_;
  std::size_t done_ = 0;
  std::size_t drawn_done_ = 0;
  ProgressScreen* screen_;  // null when nothing is shown
  ProgressScreen::Clock::time_point next_draw_;
  bool on_screen_ = false;
  bool line_is_current_ = false;  // the line shows drawn_done_ of this stage
};

// The line for `done` of `total` steps of `what`, written into `line` (of
// `capacity` characters) and fitted to `columns` less one, so that the
// cursor never wraps: "WHAT: DONE/TOTAL UNIT (P%)", or "WHAT: DONE UNIT"
// when the total is unknown, or "WHAT: P%" for the unit "%". A name too long gives way to the
// count; returns the length written.
std::size_t format_progress(char* line, std::size_t capacity, std::string_view what,
                            std::size_t done, std::size_t total, std::string_view unit,
                            std::size_t columns);

}  // namespace kestrel::io
