// Whole runs of the upright kinds cut to what is drawn: each page's box is
// the drawing's extent, as Ghostscript's bbox device and a PNG decoder find
// it on the whole page (KESTREL_PAGE=full), plus the margin, the same for
// every frame of one plot kind; read with pdfinfo, Ghostscript, xmllint and
// libpng. The PNG takes the size KESTREL_PNG_DPI asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "system/output_checks.h"
#include "system/picture.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrel::testing;

const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";
const std::string kRec = KESTREL_BINARY_DIR "/kestrel-rec";
const std::string kExamples = KESTREL_SOURCE_DIR "/examples";

constexpr double kMarginPoints = 5.4;  // a hundredth of the 540-point square
constexpr int kMarginPixels = 10;      // the same on a 1000-pixel PNG

struct Rect {
  double left = 0, bottom = 0, right = 0, top = 0;
};

// Two line plots (the second with a longer title) and a shaded one: the
// first two pages share a box, the third has its own.
std::string cards() {
  const std::string lines = slurp(kExamples + "/cards/lines.cards");
  std::string longer = lines;
  longer.replace(longer.find("WAVE SECTION"), 12, "A LONGER TITLE FOR THE WAVE SECTION");
  return lines + longer + slurp(kExamples + "/cards/colour-shaded.cards");
}
constexpr int kGroup[] = {0, 0, 1};

std::string output_of(const std::string& command) {
  std::string out;
  run_command(command, out);
  return out;
}

int run_in(const std::string& dir, const std::string& kind, const std::string& env = "") {
  fs::create_directories(dir);
  spit(dir + "/cards", cards());
  std::string out;
  return run_command("cd " + dir + " && " + env + " NCAROUTPUT=" + kind + " " + kProgram +
                         " ../wave.rec cards listing",
                     out);
}

std::vector<Rect> rects_after(const std::string& text, const std::string& key) {
  std::vector<Rect> rects;
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    std::istringstream in(text.substr(at + key.size()));
    Rect r;
    in >> r.left >> r.bottom >> r.right >> r.top;
    rects.push_back(r);
  }
  return rects;
}

// The ink of each page of a whole-page run, united over each plot kind.
template <typename R>
std::vector<R> united_by_kind(const std::vector<R>& ink) {
  std::vector<R> out = ink;
  for (std::size_t i = 0; i < ink.size(); ++i)
    for (std::size_t j = 0; j < ink.size(); ++j)
      if (kGroup[i] == kGroup[j]) {
        out[i].left = std::min(out[i].left, ink[j].left);
        out[i].bottom = std::min(out[i].bottom, ink[j].bottom);
        out[i].right = std::max(out[i].right, ink[j].right);
        out[i].top = std::max(out[i].top, ink[j].top);
      }
  return out;
}

class TightPages : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string out;
    ASSERT_EQ(run_command(kRec + " pack --kind GRID --name WAVE " + kExamples +
                              "/data/wave.txt wave.rec",
                          out),
              0)
        << out;
    ASSERT_EQ(run_in("full", "PDF", "KESTREL_PAGE=full"), 0);
    ink_ = united_by_kind(rects_after(
        output_of("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox full/gmeta.pdf"),
        "%%HiResBoundingBox:"));
    ASSERT_EQ(ink_.size(), 3u);
  }
  // The box a page should have: the ink plus the margin, within a point.
  void expect_box(const Rect& box, const Rect& ink, const std::string& where) {
    EXPECT_NEAR(box.left, ink.left - kMarginPoints, 1.0) << where;
    EXPECT_NEAR(box.bottom, ink.bottom - kMarginPoints, 1.0) << where;
    EXPECT_NEAR(box.right, ink.right + kMarginPoints, 1.0) << where;
    EXPECT_NEAR(box.top, ink.top + kMarginPoints, 1.0) << where;
  }
  TempDir dir_;
  std::vector<Rect> ink_;  // points on the letter page, by plot kind
};

TEST_F(TightPages, PdfMediaBoxesAreTheDrawingPlusTheMargin) {
  ASSERT_EQ(run_in("run", "PDF"), 0);
  for (const char* f : {"run/gmeta.pdf", "run/aaasput.pdf"}) {
    std::string out;
    EXPECT_EQ(run_command(std::string("qpdf --check ") + f, out), 0) << out;
    const std::vector<Rect> boxes =
        rects_after(output_of(std::string("pdfinfo -box -f 1 -l 3 ") + f), "MediaBox:");
    ASSERT_EQ(boxes.size(), 3u) << f;
    for (std::size_t i = 0; i < 3; ++i) expect_box(boxes[i], ink_[i], f);
    // The frames of one plot kind line up.
    EXPECT_EQ(boxes[0].left, boxes[1].left);
    EXPECT_EQ(boxes[0].top, boxes[1].top);
    EXPECT_EQ(boxes[0].right, boxes[1].right);
  }
  // The whole page, as asked for.
  EXPECT_NE(output_of("pdfinfo full/gmeta.pdf").find("612 x 792 pts"), std::string::npos);
}

TEST_F(TightPages, EpsAndSvgBoxesAreThoseOfThePdf) {
  ASSERT_EQ(run_in("eps", "EPS"), 0);
  ASSERT_EQ(run_in("svg", "SVG"), 0);
  for (int frame = 1; frame <= 3; ++frame) {
    char eps[40], svg[40];
    std::snprintf(eps, sizeof eps, "eps/aaasput.%06d.eps", frame);
    std::snprintf(svg, sizeof svg, "svg/aaasput.%06d.svg", frame);
    const Rect& ink = ink_[static_cast<std::size_t>(frame - 1)];
    const std::vector<Rect> bb = rects_after(slurp(eps), "%%BoundingBox:");
    ASSERT_EQ(bb.size(), 1u) << eps;
    expect_box(bb[0], ink, eps);
    // What Ghostscript finds drawn lies inside the box.
    const std::vector<Rect> drawn = rects_after(
        output_of(std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox ") + eps),
        "%%HiResBoundingBox:");
    ASSERT_EQ(drawn.size(), 1u) << eps;
    EXPECT_GE(drawn[0].left, bb[0].left) << eps;
    EXPECT_LE(drawn[0].top, bb[0].top) << eps;
    // The SVG's view box counts down from the top of the letter page.
    std::istringstream vb(output_of(std::string("xmllint --xpath 'string(/*/@viewBox)' ") + svg));
    Rect v;
    double w = 0, h = 0;
    vb >> v.left >> v.top >> w >> h;
    const Rect as_points{v.left, 792 - v.top - h, v.left + w, 792 - v.top};
    expect_box(as_points, ink, svg);
    EXPECT_NE(slurp(svg).find("width=\"" + std::to_string(static_cast<int>(w)) + "pt\""),
              std::string::npos)
        << svg;
  }
}

struct Pixels {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
};

Pixels ink_of(const Picture& p) {
  Pixels k{p.width, p.height, -1, -1};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (non_white(p.at(x, y))) {
        k.left = std::min(k.left, x);
        k.right = std::max(k.right, x);
        k.top = std::min(k.top, y);
        k.bottom = std::max(k.bottom, y);
      }
  return k;
}

TEST_F(TightPages, PngPixelsAreTheDrawingPlusTheMarginAtTheChosenSize) {
  ASSERT_EQ(run_in("fullpng", "PNG", "KESTREL_PAGE=full"), 0);
  ASSERT_EQ(run_in("png", "PNG"), 0);
  std::vector<Pixels> ink;
  for (int frame = 1; frame <= 3; ++frame) {
    char name[40];
    std::snprintf(name, sizeof name, "fullpng/gmeta.%06d.png", frame);
    const Picture p = read_png(name);
    ASSERT_EQ(p.width, 1000);
    ASSERT_EQ(p.height, 1000);
    ink.push_back(ink_of(p));
  }
  ink = united_by_kind(ink);
  for (int frame = 1; frame <= 3; ++frame) {
    char name[40];
    std::snprintf(name, sizeof name, "png/aaasput.%06d.png", frame);
    const Picture p = read_png(name);
    const Pixels& k = ink[static_cast<std::size_t>(frame - 1)];
    // The margin, where the picture's square leaves room for it.
    const int width = std::min(1000, k.right + 1 + kMarginPixels) - std::max(0, k.left - kMarginPixels);
    const int height = std::min(1000, k.bottom + 1 + kMarginPixels) - std::max(0, k.top - kMarginPixels);
    EXPECT_NEAR(p.width, width, 1) << name;
    EXPECT_NEAR(p.height, height, 1) << name;
  }
  // 144 dots per inch: the whole square is 7.5 inches, 1080 pixels; the cut
  // picture has the PDF page's size at that resolution.
  ASSERT_EQ(run_in("dpi", "PNG", "KESTREL_PAGE=full KESTREL_PNG_DPI=144"), 0);
  const Picture whole = read_png("dpi/gmeta.000003.png");
  EXPECT_EQ(whole.width, 1080);
  EXPECT_EQ(whole.height, 1080);
  ASSERT_EQ(run_in("dpi-tight", "PNG", "KESTREL_PNG_DPI=144"), 0);
  ASSERT_EQ(run_in("pdf", "PDF"), 0);
  const std::vector<Rect> boxes =
      rects_after(output_of("pdfinfo -box -f 3 -l 3 pdf/gmeta.pdf"), "MediaBox:");
  ASSERT_EQ(boxes.size(), 1u);
  const Picture tight = read_png("dpi-tight/gmeta.000003.png");
  EXPECT_NEAR(tight.width, (boxes[0].right - boxes[0].left) * 2, 3);
  EXPECT_NEAR(tight.height, (boxes[0].top - boxes[0].bottom) * 2, 3);
  // A value that is no resolution is said, and the default size taken.
  std::string out;
  fs::create_directories("bad");
  spit("bad/cards", cards());
  run_command("cd bad && KESTREL_PNG_DPI=lots NCAROUTPUT=PNG " + kProgram +
                  " ../wave.rec cards listing",
              out);
  EXPECT_NE(out.find("KESTREL_PNG_DPI 'lots' is not a resolution from 20 to 600"),
            std::string::npos)
      << out;
  EXPECT_EQ(read_png("bad/gmeta.000003.png").height, read_png("png/gmeta.000003.png").height);
}

}  // namespace
