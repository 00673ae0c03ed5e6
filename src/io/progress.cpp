#include "io/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kestrel::io {
namespace {

// The longest line drawn, whatever the terminal's width.
constexpr std::size_t kLongestLine = 255;
// The width assumed when the terminal does not say.
constexpr std::size_t kDefaultColumns = 80;
// The line is erased by the terminal, so that nothing of a longer one, or of
// one a narrower terminal cut, is left behind.
constexpr std::string_view kEraseToEndOfLine = "\x1b[K";

// A terminal that cannot erase a line ("dumb") is shown nothing.
bool can_erase() {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::string_view(term) != "dumb";
}

class StandardErrorScreen final : public ProgressScreen {
 public:
  bool shown() override { return ::isatty(STDERR_FILENO) == 1 && can_erase(); }
  std::size_t columns() override {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kDefaultColumns;
  }
  void write(std::string_view text) override {
    // A line that cannot be drawn is no fault of the work: given up quietly.
    while (!text.empty()) {
      const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  Clock::time_point now() override { return Clock::now(); }
};

// Characters appended to a fixed buffer, cut at its end.
struct LineWriter {
  char* line;
  std::size_t capacity;
  std::size_t length = 0;
  void put(std::string_view text) {
    const std::size_t n = std::min(text.size(), capacity - length);
    std::memcpy(line + length, text.data(), n);
    length += n;
  }
};

std::size_t percent(std::size_t done, std::size_t total) {
  if (done >= total) return 100;
  // In long double, since done * 100 may not fit the size type.
  return static_cast<std::size_t>(static_cast<long double>(done) * 100 /
                                  static_cast<long double>(total));
}

// "DONE/TOTAL UNIT (P%)" or "DONE UNIT".
std::size_t format_count(char* out, std::size_t capacity, std::size_t done, std::size_t total,
                         std::string_view unit) {
  const int unit_length = static_cast<int>(std::min<std::size_t>(unit.size(), 64));
  const char* space = unit.empty() ? "" : " ";
  const int n =
      total > 0 && unit == "%" ? std::snprintf(out, capacity, "%zu%%", percent(done, total))
      : total > 0
          ? std::snprintf(out, capacity, "%zu/%zu%s%.*s (%zu%%)", done, total, space, unit_length,
                          unit.data(), percent(done, total))
          : std::snprintf(out, capacity, "%zu%s%.*s", done, space, unit_length, unit.data());
  return n < 0 ? 0 : std::min(static_cast<std::size_t>(n), capacity - 1);
}

}  // namespace

ProgressScreen& standard_error_screen() {
  static StandardErrorScreen screen;
  return screen;
}

std::size_t format_progress(char* line, std::size_t capacity, std::string_view what,
                            std::size_t done, std::size_t total, std::string_view unit,
                            std::size_t columns) {
  const std::size_t width = std::min(columns > 0 ? columns - 1 : 0, capacity);
  std::array<char, 128> count{};
  const std::size_t count_length = format_count(count.data(), count.size(), done, total, unit);
  const std::string_view count_text(count.data(), count_length);

  LineWriter out{line, width};
  constexpr std::string_view kSeparator = ": ";
  constexpr std::string_view kEllipsis = "...";
  const std::size_t room =
      width > count_length + kSeparator.size() ? width - count_length - kSeparator.size() : 0;
  if (what.size() <= room) {
    out.put(what);
  } else if (room >= kEllipsis.size() + 3) {
    // The name gives way to the count, keeping its start.
    out.put(what.substr(0, room - kEllipsis.size()));
    out.put(kEllipsis);
  } else {
    out.put(count_text);
    return out.length;
  }
  out.put(kSeparator);
  out.put(count_text);
  return out.length;
}

Progress::Progress(std::string what, std::size_t total)
    : Progress(std::move(what), total, std::string()) {}

Progress::Progress(std::string what, std::size_t total, std::string unit)
    : Progress(std::move(what), total, std::move(unit), standard_error_screen()) {}

Progress::Progress(std::string what, std::size_t total, std::string unit, ProgressScreen& screen)
    : what_(std::move(what)),
      unit_(std::move(unit)),
      total_(total),
      screen_(screen.shown() ? &screen : nullptr) {
  if (screen_ != nullptr) next_draw_ = screen_->now() + kDelay;
}

Progress::~Progress() { clear(); }

void Progress::advance(std::size_t done) {
  done_ = done;
  if (screen_ == nullptr) return;
  if (line_is_current_ && done_ == drawn_done_) return;
  const auto now = screen_->now();
  if (now < next_draw_) return;
  next_draw_ = now + kInterval;
  draw();
}

void Progress::next_stage(std::string what, std::size_t total, std::string unit) {
  unit_ = std::move(unit);
  next_stage(std::move(what), total);
}

void Progress::next_stage(std::string what, std::size_t total) {
  what_ = std::move(what);
  total_ = total;
  done_ = 0;
  // Redrawn at the next advance, whatever its count.
  if (line_is_current_) next_draw_ = screen_->now();
  line_is_current_ = false;
}

void Progress::draw() {
  std::array<char, kLongestLine + 8> text{};
  LineWriter out{text.data(), text.size()};
  out.put("\r");
  out.length += format_progress(text.data() + out.length, kLongestLine, what_, done_, total_, unit_,
                                screen_->columns());
  out.put(kEraseToEndOfLine);  // what is left of a longer line before
  screen_->write(std::string_view(text.data(), out.length));
  on_screen_ = true;
  drawn_done_ = done_;
  line_is_current_ = true;
}

void Progress::clear() {
  if (screen_ == nullptr || !on_screen_) return;
  screen_->write("\r\x1b[K");
  on_screen_ = false;
  line_is_current_ = false;
}

}  // namespace kestrel::io
