// A file written whole: through its links, keeping its mode, into a device
// or refusing one, and nothing left behind by a writer that fails.
#include "io/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kestrel {
namespace {

using testing::slurp;
using testing::TempDir;
namespace fs = std::filesystem;

// The writer gets the temporary file's name and returns an empty string on success or a message;
// write_file_whole hands back that message or its own.
std::string write(const std::string& name, const std::string& text, NotRegular not_regular) {
  return write_file_whole(
      name,
      [&](const std::string& temp) {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (f == nullptr) return std::string("cannot open");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        return std::string();
      },
      not_regular);
}

// Only the file itself is in the folder: no temporary file is left.
void expect_only(const std::vector<std::string>& names) {
  std::vector<std::string> found;
  // Sorted, since directory order is not fixed.
  for (const auto& e : fs::directory_iterator(".")) found.push_back(e.path().filename());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, names);
}

TEST(WholeFile, ALinkIsFollowedAndKeptAndTheModeStays) {
  TempDir dir;
  {
    std::FILE* f = std::fopen("target", "w");
    std::fputs("old", f);
    std::fclose(f);
  }
  ::chmod("target", 0640);
  fs::create_symlink("target", "link");
  // Both modes treat a link to a regular file alike: the link stays, its target gets the text and
  // keeps mode 0640.
  for (NotRegular n : {NotRegular::CopiedInto, NotRegular::Refused}) {
    EXPECT_EQ(write("link", "new", n), "");
    EXPECT_TRUE(fs::is_symlink("link"));
    EXPECT_EQ(slurp("target"), "new");
    struct stat st {};
    ASSERT_EQ(::stat("target", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
  expect_only({"link", "target"});
}

TEST(WholeFile, ADeviceIsCopiedIntoOrRefused) {
  TempDir dir;
  // A device is written into directly when copying in is allowed, refused with a message
  // otherwise; a directory is refused either way.
  EXPECT_EQ(write("/dev/null", "text", NotRegular::CopiedInto), "");
  EXPECT_EQ(write("/dev/null", "text", NotRegular::Refused),
            "is not a regular file: it is not replaced");
  fs::create_directory("folder");
  for (NotRegular n : {NotRegular::CopiedInto, NotRegular::Refused})
    EXPECT_EQ(write("folder", "text", n), "is a directory");
}

TEST(WholeFile, AFailedWriterLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  EXPECT_EQ(write_text_whole("out", "first"), "");
  // The writer's own message is returned unchanged, and the old content and no temporary file
  // remain.
  EXPECT_EQ(
      write_file_whole(
          "out", [](const std::string&) { return std::string("no room"); }, NotRegular::Refused),
      "no room");
  EXPECT_EQ(slurp("out"), "first");
  expect_only({"out"});
}

}  // namespace
}  // namespace kestrel
