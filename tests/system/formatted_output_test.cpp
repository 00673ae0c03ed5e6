// The library's drivers write through glibc's checked fprintf, which the
// program answers itself for the shapes written per point. Whatever the
// shape, the bytes, the count and the stream's error state must be
// fprintf's own.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

// The name the library's objects call; linked with --wrap, it is the
// program's answer.
extern "C" int __fprintf_chk(std::FILE* stream, int flag, const char* format, ...);

namespace {

struct Written {
  std::string bytes;
  int count;
};

// What fprintf itself writes, through a memory stream.
Written by_glibc(const char* format, ...) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  va_list args;
  va_start(args, format);
  const int count = std::vfprintf(stream, format, args);
  va_end(args);
  std::fclose(stream);
  Written w{std::string(buffer, size), count};
  std::free(buffer);
  return w;
}

template <typename... Args>
Written by_wrapper(const char* format, Args... args) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  const int count = __fprintf_chk(stream, 1, format, args...);
  std::fclose(stream);
  Written w{std::string(buffer, size), count};
  std::free(buffer);
  return w;
}

struct Pair {
  int x, y;
};

TEST(DriverOutput, PairsOfIntegersAreWrittenAsFprintfWritesThem) {
  const Pair pairs[] = {{0, 0},       {1, -1},           {36, 576},        {-792, 612},
                        {INT_MAX, 9}, {INT_MIN, INT_MAX}, {-10, 100000000}, {INT_MIN, INT_MIN}};
  for (const Pair& p : pairs) {
    const Written want = by_glibc("%d %d ", p.x, p.y);
    const Written got = by_wrapper("%d %d ", p.x, p.y);
    EXPECT_EQ(got.bytes, want.bytes) << p.x << ' ' << p.y;
    EXPECT_EQ(got.count, want.count) << p.x << ' ' << p.y;
  }
}

TEST(DriverOutput, PlainTextsAndOtherFormatsAreFprintfs) {
  EXPECT_EQ(by_wrapper("L ").bytes, "L ");
  EXPECT_EQ(by_wrapper("L ").count, 2);
  EXPECT_EQ(by_wrapper("\n").bytes, "\n");
  EXPECT_EQ(by_wrapper("").count, 0);
  // A literal percent sign, and shapes near the pair's that are not it.
  EXPECT_EQ(by_wrapper("100%% ").bytes, by_glibc("100%% ").bytes);
  EXPECT_EQ(by_wrapper("%d N F\n", 517).bytes, by_glibc("%d N F\n", 517).bytes);
  EXPECT_EQ(by_wrapper("%d %d", 3, 4).bytes, "3 4");
  EXPECT_EQ(by_wrapper("%d %d %d ", 3, 4, 5).bytes, "3 4 5 ");
  EXPECT_EQ(by_wrapper("%s %.2f\n", "0 setgray", 0.5).bytes, "0 setgray 0.50\n");
}

TEST(DriverOutput, AWriteThatFailsReportsAsFprintfDoes) {
  std::FILE* stream = std::fopen("/dev/full", "w");
  ASSERT_NE(stream, nullptr);
  std::setvbuf(stream, nullptr, _IONBF, 0);
  EXPECT_LT(__fprintf_chk(stream, 1, "%d %d ", 12, 34), 0);
  EXPECT_TRUE(std::ferror(stream));
  std::clearerr(stream);
  EXPECT_LT(__fprintf_chk(stream, 1, "L "), 0);
  EXPECT_TRUE(std::ferror(stream));
  std::fclose(stream);
}

}  // namespace
