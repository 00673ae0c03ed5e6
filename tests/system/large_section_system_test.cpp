// Whole runs on sections far larger than the default work space: line and
// shaded plots of smooth and noisy fields must draw completely (no CONPACK
// workspace warning, no AREAS overflow), end normally and have their pages
// merged. The section as large as the store takes runs as its own CTest
// entry, labelled "large" (see CMakeLists.txt).
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/record_writer.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

const std::string kKestrel = KESTREL_BINARY_DIR "/kestrel";

// Highs and lows within about +-900, three and two waves across.
double smooth(int j, int i, int nt, int lx) {
  const double pi = 3.14159265358979;
  return 600.0 * std::sin(2 * pi * 3 * j / nt) * std::cos(2 * pi * 2 * i / lx) +
         300.0 * std::cos(2 * pi * 5 * (double(j) / nt + double(i) / lx));
}

// The same with +-5 % of its range (+-45) of uniform noise, reproducible.
struct Noise {
  uint64_t state = 12345;
  double next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0;
  }
};

class LargeSection : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kKestrel)) GTEST_SKIP() << "no program built at " << kKestrel;
  }

  // NT records of LX points as binary32 (density 0), one record at a time.
  void write_data(int nt, int lx, bool noisy) {
    write_field(nt, lx, [&, noise = Noise{}](int j, int i) mutable {
      return smooth(j, i, nt, lx) + (noisy ? 45.0 * noise.next() : 0.0);
    });
  }

  template <typename Field>
  void write_field(int nt, int lx, Field value) {
    std::FILE* out = std::fopen((dir_.path() / "data.rec").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::vector<double> row(static_cast<std::size_t>(lx));
    for (int j = 1; j <= nt; ++j) {
      for (int i = 1; i <= lx; ++i) row[static_cast<std::size_t>(i - 1)] = value(j, i);
      const RecordLabel label{.kind = "GRID", .step = j, .name = "TEST",
                              .lx = lx, .ly = 1, .npack = 0};
      write_record(out, label, row);
    }
    std::fclose(out);
  }

  // Card 1 with levels -900..900 by 100 (negative lines dashed), card 2
  // over the whole section, card 3; the seven shading bands for KPLOT 2.
  static std::vector<std::string> plot(int kplot, int nt, int lx,
                                       const std::string& title) {
    char c1[96], c2[96];
    std::snprintf(c1, sizeof c1, "%-10s%10.3f%10.3f%10.3f%10.3f%10.3f %2d%2d%5d%5d%1d%2d%2d",
                  "CARD1", 1.0, -900.0, 900.0, 100.0, 0.5, 0, 0, 0, 0, kplot, 0, 0);
    std::snprintf(c2, sizeof c2, "%-20s%10.1f%10.1f%-20s%10.1f%10.1f", "RECORD",
                  1.0, double(nt), "POINT", 1.0, double(lx));
    std::vector<std::string> deck = {c1, c2, title};
    if (kplot == 2) {
      deck.push_back("          1   7  100  106  112  118  124  130  136");
      std::string limits(10, ' ');
      for (const double v : {-750., -500., -250., 0., 250., 500., 750.}) {
        char field[16];
        std::snprintf(field, sizeof field, "%10.1f", v);
        limits += field;
      }
      deck.push_back(limits);
    }
    return deck;
  }

  // Runs the program to PostScript; checks a complete drawing and the
  // merge of `pages` pages.
  void run_and_check(const std::vector<std::string>& deck, int pages) {
    {
      std::ofstream cards(dir_.path() / "cards.txt");
      for (const auto& c : deck) cards << c << '\n';
    }
    const std::string cmd = "cd '" + dir_.path().string() + "' && NCAROUTPUT=PS '" +
                            kKestrel +
                            "' data.rec cards.txt listing.txt >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    const std::string messages = testing::slurp(dir_.path() / "stdout.txt") +
                                 testing::slurp(dir_.path() / "stderr.txt");
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0) << messages;
    // CONPACK's "CPGIWS/CPGRWS ... WORDS REQUESTED" means a part of the
    // picture was left out; AREAS' overflow ends the run. The library's
    // messages reach the listing.
    const std::string listing = testing::slurp(dir_.path() / "listing.txt");
    for (const char* warning : {"WORDS REQUESTED", "OVERFLOW", "TOO SMALL"})
      EXPECT_EQ((messages + listing).find(warning), std::string::npos)
          << messages << listing;
    EXPECT_EQ(messages.find("ERROR"), std::string::npos) << messages;
    const std::string merged = testing::slurp(dir_.path() / "aaasput");
    int n = 0;
    for (std::size_t at = 0; (at = merged.find("%%Page:", at)) != std::string::npos; ++at)
      ++n;
    EXPECT_EQ(n, pages);
  }

  testing::TempDir dir_;
};

TEST_F(LargeSection, SmoothLinePlot2000By1000) {
  write_data(2000, 1000, false);
  run_and_check(plot(0, 2000, 1000, "SMOOTH 2000 BY 1000"), 1);
}

TEST_F(LargeSection, NoisyLinesAndBands1000By500) {
  write_data(1000, 500, true);
  std::vector<std::string> deck = plot(0, 1000, 500, "NOISY LINES");
  for (const auto& c : plot(2, 1000, 500, "NOISY BANDS")) deck.push_back(c);
  run_and_check(deck, 2);
}

TEST_F(LargeSection, SmoothBands2401By1201) {
  write_data(2401, 1201, false);
  run_and_check(plot(2, 2401, 1201, "SMOOTH BANDS 2401 BY 1201"), 1);
}

// Hatched bands around some 2,700 islands: one band's area has about 94,000
// vertices, far more than SOFTFILL's fixed scratch serves.
TEST_F(LargeSection, HatchedBandAroundManyIslands) {
  write_field(600, 400, [](int j, int i) { return 40.0 * std::sin(j / 3.0) * std::sin(i / 3.0); });
  std::vector<std::string> deck = plot(2, 600, 400, "HATCHED BANDS AROUND ISLANDS");
  deck[0] = "ISLANDS        1.000   -50.000    50.000    10.000     0.000  0 0    0    02 0 0";
  deck[3] = "          1   6   81   34   81   34   81   34";
  deck[4] = "               -30.0     -15.0       0.0      15.0      30.0";
  run_and_check(deck, 1);
}

// A section as large as the store takes (18,000,000 of its 18,528,000 values).
TEST_F(LargeSection, AsLargeAsTheStoreTakesLinesAndBands) {
  if (std::getenv("KESTREL_LARGE_RUNS") == nullptr)
    GTEST_SKIP() << "run by the CTest entry large_section_runs";
  write_data(6000, 3000, false);
  std::vector<std::string> deck = plot(0, 6000, 3000, "LARGEST, LINES");
  for (const auto& c : plot(2, 6000, 3000, "LARGEST, BANDS")) deck.push_back(c);
  run_and_check(deck, 2);
}

// A noisy section as large as the store takes, shaded: its bands are
// filled tile by tile, and the run ends in minutes.
TEST_F(LargeSection, AsLargeAsTheStoreTakesNoisyBands) {
  if (std::getenv("KESTREL_LARGE_RUNS") == nullptr)
    GTEST_SKIP() << "run by the CTest entry large_section_runs";
  write_data(6000, 3000, true);
  run_and_check(plot(2, 6000, 3000, "LARGEST, NOISY BANDS"), 1);
}

}  // namespace
}  // namespace kestrel
