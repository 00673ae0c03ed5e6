// kestrel-rec cards as a user runs it: every shipped example deck is clean,
// and the exit status tells warnings from a deck a run would end on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
const fs::path kTool = fs::path(KESTREL_BINARY_DIR) / "kestrel-rec";

TEST(DeckCheckTool, EveryExampleDeckIsClean) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "no tool at " << kTool;
  int decks = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(KESTREL_SOURCE_DIR) / "examples")) {
    if (e.path().extension() != ".cards" || e.path().string().find("/out/") != std::string::npos)
      continue;
    ++decks;
    const auto r = testing::run_program(kTool, "kestrel-rec", {"cards", e.path().string()});
    EXPECT_EQ(r.status, 0) << e.path() << "\n" << r.out << r.err;
    EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no warning"), std::string::npos) << r.out;
  }
  EXPECT_GT(decks, 0);
}

TEST(DeckCheckTool, ExitStatusTellsWarningsFromRefusal) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "no tool at " << kTool;
  testing::TempDir dir;
  const std::string plot = "WAVE           1.000                         10.000\nX\nTITLE\n";
  testing::spit("tab.cards", plot + "WAVE\t1.000\nX\nTITLE\n");
  testing::spit("blank.cards", plot + "\n");
  const struct {
    const char* deck;
    int status;
  } cases[] = {{"tab.cards", 1}, {"blank.cards", 2}, {"missing.cards", 2}};
  for (const auto& c : cases) {
    const auto r = testing::run_program(kTool, "kestrel-rec", {"cards", c.deck});
    EXPECT_EQ(r.status, c.status) << c.deck << "\n" << r.out << r.err;
  }
  EXPECT_FALSE(fs::exists("missing.cards"));
}

}  // namespace
}  // namespace kestrel
