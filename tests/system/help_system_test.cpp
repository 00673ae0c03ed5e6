// --help and --version of the program and its tools: printed before any
// file is touched, and only for a first argument that is exactly one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run/help_and_version.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::run_program;
using testing::TempDir;

const fs::path kBin = KESTREL_BINARY_DIR;

// The program and every tool built from tools/.
std::vector<std::string> programs() {
  std::vector<std::string> names{"kestrel"};
  for (const auto& e : fs::directory_iterator(fs::path(KESTREL_SOURCE_DIR) / "tools"))
    if (e.path().extension() == ".cpp") names.push_back(e.path().stem().string());
  return names;
}

bool is_empty_dir(const fs::path& dir) { return fs::is_empty(dir); }

TEST(Help, EveryToolAnswersHelpAndVersionTouchingNoFile) {
  for (const std::string& name : programs()) {
    SCOPED_TRACE(name);
    const fs::path program = kBin / name;
    if (!fs::exists(program)) GTEST_SKIP() << "no program at " << program;
    TempDir dir;
    for (const char* extra : {"", "data", "output=listing"}) {
      std::vector<std::string> args{"--help"};
      if (*extra) args.push_back(extra);
      const auto help = run_program(program, name, args);
      EXPECT_EQ(help.status, 0);
      EXPECT_TRUE(help.out.starts_with("usage: " + name + " ")) << help.out;
      EXPECT_EQ(help.err, "");
    }
    const auto version = run_program(program, name, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, name + " " + std::string(kVersion) + "\n");
    EXPECT_TRUE(is_empty_dir(dir.path())) << "files left in " << dir.path();
  }
}

// Only the first argument, and only exactly: "./--help" is a file, and so
// is "--help" in a later place.
TEST(Help, AFileNamedHelpIsStillReached) {
  const fs::path program = kBin / "kestrel";
  if (!fs::exists(program)) GTEST_SKIP() << "no program at " << program;
  TempDir dir;
  testing::spit("cards", "");
  const auto r = run_program(program, "kestrel", {"./--help", "input=cards", "output=listing"});
  EXPECT_EQ(r.status, 134);  // an empty deck: -1
  EXPECT_TRUE(fs::exists("--help"));
  EXPECT_NE(testing::slurp("listing").find("kestrel(./--help,input=cards,output=listing)"),
            std::string::npos);

  const auto later = run_program(program, "kestrel", {"data", "--help", "output=listing2"});
  EXPECT_EQ(later.status, 134);
  EXPECT_EQ(later.out.find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace kestrel
