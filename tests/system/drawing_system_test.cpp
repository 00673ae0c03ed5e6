// Whole runs of the built program against the real library: each plot kind
// drawn to PostScript, rendered with Ghostscript and looked at pixel by
// pixel; one run to a metafile that NCAR's med must read.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/record_writer.h"
#include "support/keep_picture.h"
#include "support/temp_dir.h"
#include "system/picture.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::bounding_box;
using testing::Box;
using testing::close_to;
using testing::count_pixels;
using testing::non_white;
using testing::Picture;
using testing::Rgb;

const std::string kKestrel = KESTREL_BINARY_DIR "/kestrel";

// ---- cards ------------------------------------------------------------------

struct Card1Fields {
  float scale = 1.f, flo = 0.f, fhi = 0.f, finc = 0.f, aspect = 0.5f;
  int kplot = 0, iann = 0, ihl = 0;
};

std::string card1(const Card1Fields& c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%-10s%10.3f%10.3f%10.3f%10.3f%10.3f %2d%2d%5d%5d%1d%2d%2d",
                "CARD1", c.scale, c.flo, c.fhi, c.finc, c.aspect, 0, 0, 0, 0,
                c.kplot, c.iann, c.ihl);
  return buf;
}

std::string card2(const std::string& xl, float xmin, float xmax,
                  const std::string& yl, float ymin, float ymax) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%-20.20s%10.1f%10.1f%-20.20s%10.1f%10.1f",
                xl.c_str(), xmin, xmax, yl.c_str(), ymin, ymax);
  return buf;
}

// Pattern card and shading-level card for up to seven bands.
std::vector<std::string> shading(const std::vector<int>& codes,
                                 const std::vector<float>& limits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%10s1%4d", "", static_cast<int>(codes.size()));
  std::string p = buf;
  for (int c : codes) {
    std::snprintf(buf, sizeof buf, "%5d", c);
    p += buf;
  }
  std::string l(10, ' ');
  for (float v : limits) {
    std::snprintf(buf, sizeof buf, "%10.2f", v);
    l += buf;
  }
  return {p, l};
}

// ---- colours of the fixed table ---------------------------------------------

Rgb hsv_rgb(float h, float s, float v) {
  const float c = v * s;
  const float hh = std::fmod(h / 60.f, 6.f);
  const float x = c * (1.f - std::fabs(std::fmod(hh, 2.f) - 1.f));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hh)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  const float m = v - c;
  auto byte = [&](float u) { return static_cast<int>(std::lround((u + m) * 255.f)); };
  return {byte(r), byte(g), byte(b)};
}

// The colour of a colour code, from the table of colour indices 2..171.
Rgb code_colour(int code) {
  const int ci = code <= 199 ? code - 98 : code - 248;
  if (ci <= 37) return hsv_rgb(10.f * static_cast<float>(ci - 2), 1.f, 1.f);
  if (ci <= 41) return {0, 0, 0};
  if (ci <= 51) return hsv_rgb(0.f, 0.f, 1.f - 0.1f * static_cast<float>(ci - 42));
  static const float kHue[] = {0, 120, 240, 180, 300, 60, 30, 90, 150, 210, 270, 320};
  static const float kSat[] = {0.25f, 0.4f, 0.55f, 0.7f, 0.85f, 1, 1, 1, 1, 1};
  static const float kVal[] = {1, 1, 1, 1, 1, 1, 0.875f, 0.75f, 0.625f, 0.5f};
  const int family = (ci - 52) / 10, pos = (ci - 52) % 10;
  return hsv_rgb(kHue[family], kSat[pos], kVal[pos]);
}

// ---- a run ------------------------------------------------------------------

class DrawingRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kKestrel)) GTEST_SKIP() << "no program built at " << kKestrel;
  }

  // NT records of LX points, value f(j, i) at record j, point i (1-based).
  // Density 0 keeps 32-bit reals as they stand, NaNs included.
  template <typename F>
  void write_data(int nt, int lx, F f, int npack = 1) {
    std::vector<NumericRecord> records;
    for (int j = 1; j <= nt; ++j) {
      RecordLabel label{.kind = "GRID", .step = j, .name = "TEST", .lx = lx,
                        .ly = 1, .npack = npack};
      std::vector<double> row;
      for (int i = 1; i <= lx; ++i) row.push_back(f(j, i));
      records.emplace_back(label, std::move(row));
    }
    write_record_file((dir_.path() / "data.rec").string(), records);
  }

  // Runs the program on the deck; the exit status.
  int run(const std::vector<std::string>& cards, bool postscript = true) {
    std::ofstream deck(dir_.path() / "cards.txt");
    for (const auto& c : cards) deck << c << '\n';
    deck.close();
    std::error_code kept;  // a "gmeta" a test put in the way stays
    fs::remove(dir_.path() / "gmeta", kept);
    const std::string cmd = std::string("cd '") + dir_.path().string() + "' && " +
                            (postscript ? "NCAROUTPUT=PS " : "env -u NCAROUTPUT ") +
                            "'" + kKestrel +
                            "' data.rec cards.txt listing.txt >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  std::string file(const std::string& name) const {
    return testing::slurp(dir_.path() / name);
  }

  // The pages of "gmeta" rendered by Ghostscript at 60 dots per inch.
  std::vector<Picture> render() {
    const std::string cmd = "cd '" + dir_.path().string() +
                            "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m "
                            "-r60 -sOutputFile=page%d.png gmeta >gs.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << file("gs.txt");
    std::vector<Picture> pages;
    for (int n = 1;; ++n) {
      const fs::path png = dir_.path() / ("page" + std::to_string(n) + ".png");
      if (!fs::exists(png)) break;
      pages.push_back(testing::read_png(png.string()));
    }
    return pages;
  }

  // Keep a page for a person to look at.
  void keep(const std::string& name) {
    testing::keep_picture(dir_.path() / "page1.png", name + ".png");
  }

  // The single page of a one-plot run, checked for a normal end.
  Picture one_page(const std::vector<std::string>& cards, const std::string& name) {
    EXPECT_EQ(run(cards), 0) << file("stderr.txt") << file("listing.txt");
    // The library complains on its unit 6, the listing, about any text it
    // cannot draw (high/low labels included) and about its own errors.
    for (const char* name : {"stdout.txt", "listing.txt"}) {
      const std::string out = file(name);
      EXPECT_EQ(out.find("PLCHHQ"), std::string::npos) << out;
      EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    }
    auto pages = render();
    EXPECT_EQ(pages.size(), 1u);
    if (pages.empty()) return {};
    keep(name);
    return pages[0];
  }

  testing::TempDir dir_;
};

// The plotting square's grid window: the box of the frame AUTOGRAPH draws,
// found as the bounding box of the dark pixels of an annotation-only plot is
// too wide (labels); instead the interior is taken from the plot square's
// middle, well inside every grid window the tests draw.
Box middle(const Picture& p, int half) {
  return {p.width / 2 - half, p.height / 2 - half, p.width / 2 + half,
          p.height / 2 + half};
}

double field_slope(int j, int i) {  // zero along record 11
  return 10.0 * (j - 11) + 3.0 * std::sin(0.5 * i);
}

TEST_F(DrawingRun, LinePlotDrawsContoursInsideTheGrid) {
  write_data(21, 15, field_slope);
  Card1Fields c{.flo = -100, .fhi = 100, .finc = 20, .kplot = 0};
  const Picture lines = one_page(
      {card1(c), card2("RECORD", 0, 0, "POINT", 0, 0), "LINE PLOT"}, "lines");
  c.kplot = 4;
  const Picture bare = one_page(
      {card1(c), card2("RECORD", 0, 0, "POINT", 0, 0), "LINE PLOT"}, "bare");
  const Box inside = middle(lines, 60);
  const int drawn = count_pixels(lines, inside, non_white);
  EXPECT_GT(drawn, 150);  // several contour lines cross the middle
  EXPECT_EQ(count_pixels(bare, inside, non_white), 0);
  // Black lines only: no colour was asked for.
  EXPECT_EQ(count_pixels(lines, inside, [](Rgb c) {
              return std::abs(c.r - c.g) > 60 || std::abs(c.g - c.b) > 60;
            }),
            0);
  EXPECT_NE(file("listing.txt").find("LINE PLOT"), std::string::npos);
}

TEST_F(DrawingRun, ZeroLineLeftOut) {
  write_data(21, 15, field_slope);
  Card1Fields c{.flo = -100, .fhi = 100, .finc = 20, .kplot = 0};
  const std::vector<std::string> rest = {card2("RECORD", 0, 0, "POINT", 0, 0),
                                         "ZERO LINE"};
  auto deck = [&](int kplot) {
    c.kplot = kplot;
    std::vector<std::string> d = {card1(c)};
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
  };
  const Picture with_zero = one_page(deck(0), "zero-kept");
  const Picture without = one_page(deck(1), "zero-left-out");
  // The zero line runs through the middle of the grid, along record 11.
  const Box centre = middle(with_zero, 6);
  EXPECT_GT(count_pixels(with_zero, centre, non_white), 0);
  EXPECT_EQ(count_pixels(without, centre, non_white), 0);
  // Everything else is drawn alike.
  const Box inside = middle(with_zero, 120);
  EXPECT_GT(count_pixels(without, inside, non_white), 100);
  EXPECT_LT(count_pixels(without, inside, non_white),
            count_pixels(with_zero, inside, non_white));
}

TEST_F(DrawingRun, AnnotationOnlyPlotHasAxesTitlesAndLabel) {
  write_data(21, 15, field_slope);
  Card1Fields c{.flo = -100, .fhi = 100, .finc = 20, .kplot = 4};
  const Picture p = one_page(
      {card1(c), card2("RECORD", 1, 21, "POINT", 1, 15), "ANNOTATION ONLY"},
      "annotation");
  EXPECT_EQ(count_pixels(p, middle(p, 60), non_white), 0);
  const Box all{0, 0, p.width - 1, p.height - 1};
  EXPECT_GT(count_pixels(p, all, non_white), 500);  // frame, ticks, texts
}

TEST_F(DrawingRun, ColourShadedPlotShowsTheBandColours) {
  write_data(21, 15, [](int j, int i) { return 10.0 * j + i; });  // 11..225
  const std::vector<int> codes = {100, 112, 124, 156};
  Card1Fields c{.flo = 50, .fhi = 200, .finc = 50, .kplot = 2};
  std::vector<std::string> deck = {card1(c), card2("RECORD", 0, 0, "POINT", 0, 0),
                                   "COLOUR SHADED"};
  for (const auto& s : shading(codes, {60.f, 120.f, 180.f})) deck.push_back(s);
  const Picture p = one_page(deck, "colour-shaded");
  const Box all{0, 0, p.width - 1, p.height - 1};
  for (int code : codes) {
    const Rgb want = code_colour(code);
    SCOPED_TRACE(code);
    EXPECT_GT(count_pixels(p, all, [&](Rgb px) { return close_to(px, want); }), 200)
        << want.r << "," << want.g << "," << want.b;
  }
  // A colour of the table that no band names is not there.
  const Rgb yellow = code_colour(106);
  EXPECT_EQ(count_pixels(p, all, [&](Rgb px) { return close_to(px, yellow); }), 0);
}

TEST_F(DrawingRun, PatternShadedPlotHatchesInBlackAndWhite) {
  write_data(21, 15, [](int j, int i) { return 10.0 * j + i; });
  Card1Fields c{.flo = 50, .fhi = 200, .finc = 50, .kplot = 3};
  std::vector<std::string> deck = {card1(c), card2("RECORD", 0, 0, "POINT", 0, 0),
                                   "PATTERN SHADED"};
  for (const auto& s : shading({65, 81, 22, 42}, {60.f, 120.f, 180.f}))
    deck.push_back(s);
  const Picture p = one_page(deck, "pattern-shaded");
  const Box inside = middle(p, 100);
  const int dark = count_pixels(p, inside, non_white);
  const int area = (2 * 100 + 1) * (2 * 100 + 1);
  EXPECT_GT(dark, area / 20);  // hatch lines all over the grid
  EXPECT_LT(dark, area * 9 / 10);  // but not solid
}

// The number of separate runs of rows (along y) or columns (along x) that
// hold a strongly coloured pixel: the grid's bands make one run, a legend
// bar set apart from the grid another.
int coloured_runs(const Picture& p, bool rows) {
  auto coloured = [](Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 100;
  };
  const int n = rows ? p.height : p.width, m = rows ? p.width : p.height;
  int runs = 0;
  bool in_run = false;
  for (int a = 0; a < n; ++a) {
    bool any = false;
    for (int b = 0; b < m && !any; ++b)
      any = coloured(rows ? p.at(b, a) : p.at(a, b));
    if (any && !in_run) ++runs;
    in_run = any;
  }
  return runs;
}

TEST_F(DrawingRun, TallPlotGetsAnUprightLegendBesideIt) {
  write_data(21, 15, [](int j, int i) { return 10.0 * j + i; });
  auto deck = [&](float aspect) {
    Card1Fields c{.flo = 50, .fhi = 200, .finc = 50, .aspect = aspect, .kplot = 2};
    std::vector<std::string> d = {card1(c), card2("RECORD", 0, 0, "POINT", 0, 0),
                                  "LEGEND"};
    for (const auto& s : shading({100, 112, 124, 156}, {60.f, 120.f, 180.f}))
      d.push_back(s);
    return d;
  };
  // The page is landscape, turned on the portrait picture: a bar below a
  // flat plot stands apart from the grid across the picture's columns, a
  // bar beside a tall plot across its rows.
  const Picture flat = one_page(deck(0.5f), "legend-flat");
  EXPECT_EQ(coloured_runs(flat, /*rows=*/false), 2);
  EXPECT_EQ(coloured_runs(flat, /*rows=*/true), 1);
  const Picture tall = one_page(deck(1.2f), "legend-upright");
  EXPECT_EQ(coloured_runs(tall, /*rows=*/false), 1);
  EXPECT_EQ(coloured_runs(tall, /*rows=*/true), 2);
}

TEST_F(DrawingRun, MetafileRunIsReadByMed) {
  write_data(21, 15, field_slope);
  Card1Fields c{.flo = -100, .fhi = 100, .finc = 20, .kplot = 0};
  ASSERT_EQ(run({card1(c), card2("RECORD", 0, 0, "POINT", 0, 0), "METAFILE"},
                /*postscript=*/false),
            0)
      << file("stderr.txt");
  const std::string cmd = "cd '" + dir_.path().string() +
                          "' && med -e 'r gmeta' -e '1,$p' >med.txt 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << file("med.txt");
  EXPECT_NE(file("med.txt").find("frame: 1"), std::string::npos) << file("med.txt");
  EXPECT_EQ(file("med.txt").find("frame: 2"), std::string::npos);
  // ctrans renders it to PostScript that Ghostscript draws as one page.
  const std::string ctrans = "cd '" + dir_.path().string() +
                             "' && ctrans -d ps.color gmeta >ctrans.ps 2>ctrans.txt"
                             " && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m"
                             " -r60 -sOutputFile=ct%d.png ctrans.ps >gs.txt 2>&1";
  EXPECT_EQ(std::system(ctrans.c_str()), 0) << file("ctrans.txt") << file("gs.txt");
  const Picture p = testing::read_png((dir_.path() / "ct1.png").string());
  ASSERT_GT(p.width, 0);
  EXPECT_GT(count_pixels(p, {0, 0, p.width - 1, p.height - 1}, non_white), 500);
  EXPECT_FALSE(fs::exists(dir_.path() / "ct2.png"));
}

// ---- faults first seen in whole runs ---------------------------------------

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The index of the first line that holds `what`, or -1.
int line_with(const std::vector<std::string>& lines, const std::string& what) {
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].find(what) != std::string::npos) return static_cast<int>(k);
  return -1;
}

// A field that no band edge crosses is shaded with the band that holds it:
// CONPACK gives the grid's inside no band then, and it was left blank.
TEST_F(DrawingRun, FieldInsideOneBandIsShadedWithThatBand) {
  struct Case {
    const char* name;
    double base, rise;  // values base .. base + rise
    std::vector<float> limits;
    int code;  // of the band that holds the field
  };
  const Case cases[] = {
      {"one-band-above-the-limits", 200, 100, {-50.f, 50.f}, 150},
      {"one-band-below-the-limits", 200, 100, {400.f, 500.f}, 100},
      {"one-band-between-the-limits", 200, 100, {100.f, 400.f}, 124},
      {"one-band-constant-field", 250, 0, {-50.f, 50.f}, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_data(21, 15, [&](int j, int i) { return c.base + c.rise * (j + i - 2) / 34.0; });
    Card1Fields c1{.flo = 0, .fhi = 1000, .finc = 100, .kplot = 2};
    std::vector<std::string> deck = {card1(c1), card2("RECORD", 0, 0, "POINT", 0, 0),
                                     "ONE BAND"};
    for (const auto& s : shading({100, 124, 150}, c.limits)) deck.push_back(s);
    const Picture p = one_page(deck, c.name);
    const Box inside = middle(p, 60);
    const Rgb want = code_colour(c.code);
    EXPECT_GT(count_pixels(p, inside, [&](Rgb px) { return close_to(px, want); }),
              (121 * 121) * 3 / 4);
  }
}

// IZERO belongs to the plot that found it: a later KPLOT 1 plot with fewer
// levels once had CONPACK stop the run ("SETTING CLU - PAI INCORRECT").
TEST_F(DrawingRun, EachPlotLeavesOutItsOwnZeroLine) {
  write_data(21, 15, field_slope);
  const Card1Fields fine{.flo = -50, .fhi = 50, .finc = 1, .kplot = 1};
  const Card1Fields coarse{.flo = 10, .fhi = 50, .finc = 10, .kplot = 1};
  const std::string axes = card2("RECORD", 0, 0, "POINT", 0, 0);
  ASSERT_EQ(run({card1(fine), axes, "FINE", card1(coarse), axes, "COARSE"}), 0)
      << file("stderr.txt") << file("listing.txt");
  EXPECT_EQ(render().size(), 2u);
  EXPECT_EQ(file("listing.txt").find("ERROR"), std::string::npos) << file("listing.txt");
}

// A single row (LX = 1) with the default shape, and ASPECT far either way,
// once gave AUTOGRAPH a shape it refuses ("LABELS IMPROPERLY SPECIFIED").
TEST_F(DrawingRun, ShapesAutographRefusedOnceNowDraw) {
  struct Case {
    const char* name;
    int nt, lx;
    const char* aspect;  // columns 51-60
  };
  const Case cases[] = {
      {"shape-single-row", 10, 1, "        0."},
      {"shape-aspect-tiny", 21, 15, "    1.E-30"},
      {"shape-aspect-huge", 21, 15, "     1.E30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_data(c.nt, c.lx, [](int j, int i) { return 10.0 * j + i; });
    std::string first = card1(Card1Fields{.flo = 0, .fhi = 200, .finc = 20});
    first.replace(50, 10, c.aspect);
    one_page({first, card2("RECORD", 0, 0, "POINT", 0, 0), "SHAPE"}, c.name);
  }
}

// Scaling that overflows, and NaNs in a record, give missing points and one
// warning; a 1.0E38 point stays missing and out of the automatic scale.
TEST_F(DrawingRun, ValuesNotFiniteAndMissingPointsStayOutOfTheDrawing) {
  write_data(21, 15, [](int j, int i) { return (i + j) % 2 ? 1.0e37 : -1.0e37; });
  Card1Fields c{.scale = 100, .flo = -100, .fhi = 100, .finc = 20};
  const std::string axes = card2("RECORD", 0, 0, "POINT", 0, 0);
  EXPECT_EQ(run({card1(c), axes, "CHECKERBOARD"}), 0) << file("listing.txt");
  // Every value missing: the plot says it drew no contour line, and why.
  EXPECT_EQ(file("stderr.txt"),
            "kestrel: 315 values not finite after scaling are taken as missing "
            "(1.0E38)\n"
            "plot 1: no contour line drawn: every value is missing (1.0E38); check the "
            "records of the data file\n");

  // Automatic scale over 1 .. 35 with one NaN and one 1.0E38 point.
  write_data(21, 15, [](int j, int i) {
    if (j == 5 && i == 5) return std::nan("");
    if (j == 7 && i == 7) return 1.0e38;
    return static_cast<double>(j + i - 1);
  }, /*npack=*/0);
  c = Card1Fields{.scale = 0};
  EXPECT_EQ(run({card1(c), axes, "AUTOMATIC"}), 0) << file("listing.txt");
  const std::string listing = file("listing.txt");
  EXPECT_EQ(listing.find("NaN"), std::string::npos) << listing;
  // Mean of j + i - 1 over the other 313 points (5648 / 313), all positive.
  EXPECT_NE(listing.find(" ARITHMETIC MEAN   18.04    "), std::string::npos) << listing;
  EXPECT_NE(listing.find("  GEOMETRIC MEAN"), std::string::npos) << listing;
  EXPECT_NE(file("stderr.txt").find("kestrel: 1 values not finite"), std::string::npos);
}

// The library's unit 6 is the listing: its messages stand among the
// program's lines in the order they were written; "NO LABELS" alone goes
// to the standard output on purpose. (PLOTCHAR's complaints about function
// codes go to standard error, not unit 6.)
TEST_F(DrawingRun, LibraryMessagesStandInTheListingInOrder) {
  write_data(21, 15, field_slope);
  const std::string axes = card2("RECORD", 0, 0, "POINT", 0, 0);
  // "NO LABELS" alone goes to the standard output on purpose.
  Card1Fields c{.flo = -100, .fhi = 100, .finc = 20, .kplot = 0, .iann = 5};
  ASSERT_EQ(run({card1(c), axes, "LABELS OFF"}), 0) << file("stderr.txt");
  EXPECT_EQ(file("stdout.txt"), " NO LABELS\n");
  EXPECT_EQ(line_with(lines_of(file("listing.txt")), " NO LABELS"), -1);

  // A "gmeta" that cannot be written is refused before the workstation is
  // opened: the run ends as a failed write, with the file named, and nothing
  // reaches the standard output.
  fs::remove(dir_.path() / "listing.txt");
  fs::remove(dir_.path() / "gmeta");
  fs::create_directories(dir_.path() / "gmeta" / "in-the-way");
  EXPECT_EQ(run({card1(c), axes, "NO WORKSTATION"}), 255);
  EXPECT_EQ(file("stdout.txt"), "");
  EXPECT_NE(file("stderr.txt").find("'gmeta' cannot be written to"), std::string::npos)
      << file("stderr.txt");
  const auto failed = lines_of(file("listing.txt"));
  ASSERT_GE(failed.size(), 1u) << file("listing.txt");
  EXPECT_EQ(failed[0].substr(0, 4), " ** ");  // the command line's echo
}

}  // namespace
}  // namespace kestrel
