// The library's C drivers write through fprintf, which its build turns
// into glibc's checked __fprintf_chk. The program is linked with the
// linker's --wrap for that symbol, so those calls come here first.
//
// Why: the PostScript driver writes every point of every line and fill
// with fprintf(fp, "%d %d ", x, y), and then "L " or "M " through fprintf
// again. glibc parses the format each time; on a large shaded section
// that parsing was a sixth of a run. Here the two shapes the driver uses
// per point, a pair of integers and a text without conversions, are
// written straight; every other format goes to glibc's own routine. The
// bytes written, the count returned and the stream's error state are
// those of fprintf.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <stdio_ext.h>

extern "C" {
int __vfprintf_chk(std::FILE* stream, int flag, const char* format, va_list args);
int __wrap___fprintf_chk(std::FILE* stream, int flag, const char* format, ...);
}

namespace {

// Writes the decimal digits of value ending just before `end`; returns
// where they begin. The magnitude is taken unsigned, so INT_MIN is whole.
char* decimal(int value, char* end) {
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--end = '-';
  return end;
}

bool is_pair_of_integers(const char* format) {
  return std::strcmp(format, "%d %d ") == 0;
}

// fprintf's answer for n bytes written: n, or -1 (with the stream's error
// flag set) when they were not all taken. Into a buffered stream the bytes
// go one by one, which costs far less than a call of fwrite for the few
// bytes of a point; an unbuffered one (a buffer of one byte) takes them in
// one write, as fprintf gives them. The stream is not locked: the program
// draws from one thread, and glibc's own fprintf takes no lock either
// until a second thread starts.
int written(std::FILE* stream, const char* bytes, std::size_t n) {
  if (__fbufsize(stream) <= 1)
    return std::fwrite(bytes, 1, n, stream) == n ? static_cast<int>(n) : -1;
  std::size_t put = 0;
  while (put < n && putc_unlocked(bytes[put], stream) != EOF) ++put;
  return put == n ? static_cast<int>(n) : -1;
}

}  // namespace

int __wrap___fprintf_chk(std::FILE* stream, int flag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result;
  if (is_pair_of_integers(format)) {
    const int x = va_arg(args, int);
    const int y = va_arg(args, int);
    char text[32];
    char* end = text + sizeof text;
    *--end = ' ';
    char* begin = decimal(y, end);
    *--begin = ' ';
    begin = decimal(x, begin);
    result = written(stream, begin, static_cast<std::size_t>(text + sizeof text - begin));
  } else if (std::strchr(format, '%') == nullptr) {
    result = written(stream, format, std::strlen(format));
  } else {
    result = __vfprintf_chk(stream, flag, format, args);
  }
  va_end(args);
  return result;
}
